// The frame in which a popup of the play screen opens, headless: the power-up shop and the gift
// popup. The play screen makes both, hidden, as it loads, so an open only shows one; building a
// popup from its template with its pictures already painted (as every later play screen does)
// is measured too.
#include <benchmark/benchmark.h>

#include "PlayGame.h"
#include "economy/PopupGiftReward.h"
#include "engine/core/GameObject.h"
#include "puzzle/PopupPowerUp.h"
#include "puzzle/ProgressBars.h"
#include "shell/PlayScene.h"
#include "support/WorkCheck.h"

using shell::PlayScene;
using economy::PopupGiftReward;
using economy::RewardType;
using puzzle::PopupPowerUp;

namespace {

constexpr float kFrame = engine::HeadlessRunner::kFrameSeconds;

// Each iteration times one open and the frame that follows it; closing (and, with `rebuild`,
// throwing the popup away so the next open builds it) is not timed.
template <class Popup>
void OpenFrames(benchmark::State& state, bool rebuild, void (*open)()) {
  PlayGame game;
  if (rebuild) engine::GameObject::Destroy(Popup::_Instance.get()->gameObject());
  engine::Engine::Frame(kFrame);
  for (auto _ : state) {
    open();
    engine::Engine::Frame(kFrame);
    state.PauseTiming();
    bench::Require(state, Popup::_Instance.get() && Popup::_Instance->IsShown(), "the popup did not open");
    if (Popup* popup = Popup::_Instance.get()) {
      popup->Disable();
      if (rebuild) engine::GameObject::Destroy(popup->gameObject());
    }
    engine::Engine::Frame(kFrame);
    state.ResumeTiming();
  }
}

void OpenShop() { PlayScene::Instance()->progressBar->showPowerUP(); }
void OpenGift() { PopupGiftReward::Show(RewardType::Paypal, 1.25f); }

void BM_OpenPowerUpPopup(benchmark::State& state) { OpenFrames<PopupPowerUp>(state, false, OpenShop); }
void BM_OpenGiftPopup(benchmark::State& state) { OpenFrames<PopupGiftReward>(state, false, OpenGift); }
void BM_BuildPowerUpPopup(benchmark::State& state) { OpenFrames<PopupPowerUp>(state, true, OpenShop); }
void BM_BuildGiftPopup(benchmark::State& state) { OpenFrames<PopupGiftReward>(state, true, OpenGift); }
BENCHMARK(BM_OpenPowerUpPopup)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenGiftPopup)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildPowerUpPopup)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildGiftPopup)->Unit(benchmark::kMicrosecond);

}  // namespace
