// Cost of a tap as the player makes it, in headless frames: the press and the release, each hit
// tested through a stack of popups (each under its own canvas group, with rows of buttons), and
// the click reaching the topmost popup's button.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/backend/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "support/WorkCheck.h"

using namespace engine;

namespace {

GameObject* Panel(const std::string& name, GameObject* parent, Vec2 centre, Vec2 size) {
  auto* o = GameObject::Create(name, parent);
  o->transform().Place({0.5f, 0.5f}, centre, size);
  o->AddComponent<Image>();
  return o;
}

void BM_TapOnTopPopup(benchmark::State& state) {
  Engine::ResetAll();
  auto* root = GameObject::Create("Canvas");
  root->transform().Stretch();
  root->AddComponent<CanvasGroup>();
  int clicks = 0;
  for (int p = 0; p < 6; ++p) {
    auto* popup = Panel("popup", root, {0, p * 20.f}, {900, 1200});
    popup->AddComponent<CanvasGroup>();
    auto* body = Panel("body", popup, {0, 0}, {860, 1100});
    for (int row = 0; row < 5; ++row) {
      auto* button = Panel("button", body, {0, row * 200.f - 400}, {600, 150})->AddComponent<Button>();
      button->AddListener("Popup.OnPick", [&clicks, p] { clicks += p == 5; });
    }
  }
  Engine::Frame(1 / 60.f);
  EventSystem& events = EventSystem::Get();
  const Vec2 onTopButton{0, 100 - 400};
  for (auto _ : state) {
    const int before = clicks;
    events.PointerDown(onTopButton);
    Engine::Frame(1 / 60.f);
    events.PointerUp(onTopButton);
    Engine::Frame(1 / 60.f);
    bench::Require(state, clicks == before + 1, "the tap did not click the top popup's button");
  }
  Engine::ResetAll();
}
BENCHMARK(BM_TapOnTopPopup);

}  // namespace
