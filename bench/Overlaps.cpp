// The overlap step on a play screen's worth of shapes: 25 board cells and 5 dice in a nested
// interface tree, first at rest, then with one die dragged across the board.
#include <benchmark/benchmark.h>

#include "engine/ui/Collider2D.h"
#include "engine/backend/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Overlap.h"
#include "support/WorkCheck.h"

using namespace engine;

namespace {

// Counts the overlaps its object begins and ends.
class Contacts : public Component {
 public:
  int enters = 0, exits = 0;
  void OnTriggerEnter2D(Collider2D*) override { ++enters; }
  void OnTriggerExit2D(Collider2D*) override { ++exits; }
};

struct PlayScreen {
  GameObject* dragged = nullptr;
  Contacts* contacts = nullptr;  // of the dragged die
  PlayScreen() {
    Engine::ResetAll();
    auto* canvas = GameObject::Create("Canvas");
    canvas->transform().Stretch();
    auto* background = GameObject::Create("Background", canvas);
    background->transform().Stretch();
    auto* board = GameObject::Create("Board", background);
    board->transform().Place({0.5f, 0.5f}, {0, 200}, {900, 900});
    for (int row = 0; row < 5; ++row)
      for (int column = 0; column < 5; ++column) {
        auto* cell = GameObject::Create("Cell", board);
        cell->transform().Place({0.5f, 0.5f}, {(column - 2) * 180.f, (row - 2) * 180.f}, {170, 170});
        cell->AddComponent<Collider2D>();
      }
    auto* tray = GameObject::Create("Tray", background);
    tray->transform().Place({0.5f, 0}, {0, 250}, {900, 200});
    for (int i = 0; i < 5; ++i) {
      auto* die = GameObject::Create("Die", tray);
      die->transform().Place({0.5f, 0.5f}, {(i - 2) * 180.f, 0}, {150, 150});
      die->AddComponent<Collider2D>();
      dragged = die;
    }
    contacts = dragged->AddComponent<Contacts>();
    Overlaps::Step();
  }
  ~PlayScreen() { Engine::ResetAll(); }
};

// The dragged die rests over the board: its overlaps stand, and no step may begin or end one.
void BM_OverlapStepAtRest(benchmark::State& state) {
  PlayScreen screen;
  screen.dragged->transform().anchoredPosition = {0, 900};
  Overlaps::Step();
  const int enters = screen.contacts->enters, exits = screen.contacts->exits;
  bench::Require(state, enters > exits, "the resting die overlaps no cell");
  for (auto _ : state) {
    Overlaps::Step();
    bench::Require(state, screen.contacts->enters == enters && screen.contacts->exits == exits,
                   "an overlap began or ended with nothing moving");
  }
}
BENCHMARK(BM_OverlapStepAtRest);

// Each sweep across the board must begin and end overlaps with the cells it passes.
void BM_OverlapStepWhileDragging(benchmark::State& state) {
  PlayScreen screen;
  float x = -500;
  int entersBefore = screen.contacts->enters, exitsBefore = screen.contacts->exits;
  auto step = [&] {
    const bool wrapped = x > 500;
    x = wrapped ? -500 : x + 7;
    screen.dragged->transform().anchoredPosition = {x, 900};
    Overlaps::Step();
    return wrapped;
  };
  auto checkSweep = [&] {
    bench::Require(state, screen.contacts->enters > entersBefore && screen.contacts->exits > exitsBefore,
                   "a sweep across the board met no cell");
    entersBefore = screen.contacts->enters;
    exitsBefore = screen.contacts->exits;
  };
  for (auto _ : state)
    if (step()) checkSweep();
  // A short run stops inside its first sweep: that sweep is finished untimed and checked.
  while (!step()) {
  }
  checkSweep();
}
BENCHMARK(BM_OverlapStepWhileDragging);

}  // namespace
