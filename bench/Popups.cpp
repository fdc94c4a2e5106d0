// The frame in which a popup of the play screen opens, headless: the power-up shop and the gift
// popup, each made from its template (the first open of a game) and shown again (every later
// open).
#include <benchmark/benchmark.h>

#include "PlayGame.h"
#include "economy/PopupGiftReward.h"
#include "engine/core/GameObject.h"
#include "puzzle/PopupPowerUp.h"
#include "puzzle/ProgressBars.h"
#include "shell/PlayScene.h"

namespace {

constexpr float kFrame = engine::HeadlessRunner::kFrameSeconds;

// Each iteration times one open and the frame that follows it; closing (and, for a first open,
// throwing the popup away) is not timed.
template <class Popup>
void OpenFrames(benchmark::State& state, bool fresh, void (*open)()) {
  PlayGame game;
  for (auto _ : state) {
    open();
    engine::Engine::Frame(kFrame);
    state.PauseTiming();
    if (Popup* popup = Popup::_Instance.get()) {
      popup->Disable();
      if (fresh) engine::GameObject::Destroy(popup->gameObject());
    }
    engine::Engine::Frame(kFrame);
    state.ResumeTiming();
  }
}

void OpenShop() { PlayScene::Instance()->progressBar->showPowerUP(); }
void OpenGift() { PopupGiftReward::Show(RewardType::Paypal, 1.25f); }

void BM_OpenPowerUpPopupFirstTime(benchmark::State& state) { OpenFrames<PopupPowerUp>(state, true, OpenShop); }
void BM_OpenPowerUpPopupAgain(benchmark::State& state) { OpenFrames<PopupPowerUp>(state, false, OpenShop); }
void BM_OpenGiftPopupFirstTime(benchmark::State& state) { OpenFrames<PopupGiftReward>(state, true, OpenGift); }
void BM_OpenGiftPopupAgain(benchmark::State& state) { OpenFrames<PopupGiftReward>(state, false, OpenGift); }
BENCHMARK(BM_OpenPowerUpPopupFirstTime)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenPowerUpPopupAgain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenGiftPopupFirstTime)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenGiftPopupAgain)->Unit(benchmark::kMicrosecond);

}  // namespace
