// Cost of one frame's tween step with many tweens running (each kind in equal share).
#include <benchmark/benchmark.h>


#include "engine/ui/CanvasGroup.h"
#include "engine/backend/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"

using namespace engine;

// Sets the tweens up once outside the timed loop, then times just the clock and tween steps,
// without running whole engine frames.
static void BM_TweenFrame(benchmark::State& state) {
  Engine::ResetAll();
  const int count = static_cast<int>(state.range(0));
  constexpr float FOREVER = 1e9f;  // none ends while measured
  auto* board = GameObject::Create("board");
  board->transform().localScale = {0.8f, 0.8f};
  float sink = 0;
  for (int i = 0; i < count; ++i) {
    auto* o = GameObject::Create("Item", board);
    o->AddComponent<CanvasGroup>();
    // Deals the kinds out in turn: 50 items give 10 of each, 500 give 100.
    switch (i % 5) {
      case 0: Tweens::Move(o, {100, 200}, FOREVER).SetEase(Ease::OutBack); break;
      case 1: Tweens::MoveLocal(o, {-50, 30}, FOREVER).SetEase(Ease::InOutQuad); break;
      case 2: Tweens::Scale(o, {1.2f, 1.2f}, FOREVER).SetEase(Ease::InBack); break;
      case 3: Tweens::Alpha(o, 0, FOREVER); break;
      // The callback holds a reference to the local sink, so it must not run after this function
      // returns.
      default: Tweens::Value(o, 0, 100, FOREVER, [&sink](float v) { sink += v; }); break;
    }
  }
  for (auto _ : state) {
    Time::Advance(1 / 60.f);
    Tweens::Advance();
  }
  benchmark::DoNotOptimize(sink);
  // Counts one item per tween per frame: 1000 iterations over 50 tweens make 50,000.
  state.SetItemsProcessed(state.iterations() * count);
  Engine::ResetAll();
}
BENCHMARK(BM_TweenFrame)->Arg(50)->Arg(500);
