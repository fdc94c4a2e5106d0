// One headless frame of a busy scene: 200 objects, 50 components with a per-frame step,
// 50 running tweens, 20 routines waiting on timers and 30 overlap shapes, 10 of them moving.
#include <benchmark/benchmark.h>


#include "engine/ui/Collider2D.h"
#include "engine/core/Component.h"
#include "engine/backend/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Tween.h"

using namespace engine;

namespace {

// A per-frame step that does a little work, as a game component would.
class Spinner : public Component {
 public:
  void Update() override { transform().localRotation += 0.5f; }
};

// Waits a long time, again and again: a routine that is resumed only by its timer.
class Waiter : public Component {
 public:
  void Start() override { StartCoroutine(Wait()); }
  Routine Wait() {
    for (;;) co_await WaitForSeconds{1e6f};
  }
};

// Moves its object back and forth, so overlaps begin and end.
class Shuttle : public Component {
 public:
  float x = 0, speed = 9;
  void Update() override {
    x += speed;
    if (x > 400 || x < -400) speed = -speed;
    transform().anchoredPosition.x = x;
  }
};

void BM_BusyFrame(benchmark::State& state) {
  Engine::ResetAll();
  auto* root = GameObject::Create("Canvas");
  root->transform().Stretch();
  for (int i = 0; i < 200; ++i) {
    auto* o = GameObject::Create("Item", root);
    o->transform().Place({0.5f, 0.5f}, {(i % 20) * 50.f - 500, (i / 20) * 90.f - 450}, {60, 60});
    if (i < 50) o->AddComponent<Spinner>();
    if (i >= 50 && i < 100) Tweens::MoveLocal(o, {300, 300}, 1e6f).SetEase(Ease::OutBack);
    if (i >= 100 && i < 120) o->AddComponent<Waiter>();
    if (i >= 120 && i < 150) {
      o->AddComponent<Collider2D>();
      if (i < 130) o->AddComponent<Shuttle>();
    }
  }
  Engine::Frame(1 / 60.f);  // starts everything
  for (auto _ : state) Engine::Frame(1 / 60.f);
  Engine::ResetAll();
}
BENCHMARK(BM_BusyFrame);

}  // namespace
