// The overlap step on a play screen's worth of shapes: 25 board cells and 5 dice in a nested
// interface tree, first at rest, then with one die dragged across the board.
#include <benchmark/benchmark.h>

#include "engine/ui/Collider2D.h"
#include "engine/backend/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Overlap.h"

using namespace engine;

namespace {

// Builds the tree Canvas, Background, then Board and Tray side by side, and runs one overlap step
// before the constructor ends, so the first step over new shapes is not timed.
struct PlayScreen {
  GameObject* dragged = nullptr;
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
        // Cell centres lie at -360, -180, 0, 180 and 360 on both axes; with a side of 170 this
        // leaves gaps of 10, so cells do not overlap each other.
        cell->transform().Place({0.5f, 0.5f}, {(column - 2) * 180.f, (row - 2) * 180.f}, {170, 170});
        cell->AddComponent<Collider2D>();
      }
    auto* tray = GameObject::Create("Tray", background);
    tray->transform().Place({0.5f, 0}, {0, 250}, {900, 200});
    for (int i = 0; i < 5; ++i) {
      auto* die = GameObject::Create("Die", tray);
      die->transform().Place({0.5f, 0.5f}, {(i - 2) * 180.f, 0}, {150, 150});
      die->AddComponent<Collider2D>();
      // Overwritten on each pass, so the last die, at x = 360, is the one dragged.
      dragged = die;
    }
    Overlaps::Step();
  }
  ~PlayScreen() { Engine::ResetAll(); }
};

void BM_OverlapStepAtRest(benchmark::State& state) {
  PlayScreen screen;
  for (auto _ : state) Overlaps::Step();
}
BENCHMARK(BM_OverlapStepAtRest);

void BM_OverlapStepWhileDragging(benchmark::State& state) {
  PlayScreen screen;
  float x = -500;
  for (auto _ : state) {
    // The first timed x is -493; it climbs by 7 to 501, then jumps back to -500, a sweep of 144
    // positions.
    x = x > 500 ? -500 : x + 7;
    // The position is relative to the tray, the die's parent, so 900 lifts it far above the other
    // dice.
    screen.dragged->transform().anchoredPosition = {x, 900};
    Overlaps::Step();
  }
}
BENCHMARK(BM_OverlapStepWhileDragging);

}  // namespace
