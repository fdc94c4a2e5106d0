#include "puzzle/ProgressBars.h"

#include <algorithm>

#include "economy/MeterMotion.h"
#include "economy/PopupGiftReward.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "puzzle/GameStats.h"
#include "puzzle/PopupPowerUp.h"
#include "shell/GameManager.h"
#include "shell/popupnointernet.h"

using shell::GameManager;
using shell::popupnointernet;
using fx::CanShowResult;
using economy::MeterMotion;
using economy::PopupGiftReward;

namespace puzzle {

void ProgressBars::Percent(int value) {
  // Read before the write because the animation needs both ends: a bar at 90 given 130 stores 100
  // and fills from 90 to 100.
  const int old = _percent;
  // A write at or below 0 (a negative fill can come from a stored override) empties the bar.
  if (value <= 0) {
    if (auto* stats = GameStats::Instance()) stats->resetPPShowedCounter();
    _percent = 0;
  } else {
    _percent = std::min(value, 100);
  }
  MeterMotion::Fill(gameObject(), progressImg, MAX_WIDTH, static_cast<float>(old), static_cast<float>(_percent))
      .OnComplete([self = handleAs<ProgressBars>()] {
        // The component may be gone when the fill ends, hence the handle and the test.
        if (self) self->ShowFill();
      });
}

void ProgressBars::ShowFill() {
  const bool full = _percent >= PERCENTAGE_TO_CHECK;
  for (engine::Image* part : progressComponents)
    if (part) part->color = full ? colorYelow : colorBlue;
  if (giftImg) {
    giftImg->color = full ? colorYelow : engine::Color::White();
    giftImg->sprite = sprGift;
    if (!full) giftImg->transform().localRotation = 0;
  }
  if (giftAnimator) giftAnimator->SetEnabled(full);
  if (tooltip) tooltip->SetActive(full);
}

void ProgressBars::OnClickGift() {
  if (_percent < PERCENTAGE_TO_CHECK) return;
  // Offline the cash features stay closed and no gift can be asked for: the player is told why,
  // and the bar stays full for a touch once the connection is back.
  if (!GameManager::FxOpen() && !engine::Network::IsReachable()) {
    popupnointernet::Show();
    return;
  }
  showValueBasedOnNumber();
  if (auto* stats = GameStats::Instance()) stats->resetPPShowedCounter();
}

void ProgressBars::showValueBasedOnNumber() {
  const CanShowResult verdict = PopupGiftReward::AskCash();
  engine::Log::Error("MAKE88pp {}", verdict.value);
  engine::Log::Error("PPVal: {}", verdict.value * 0.01f);
  PopupGiftReward::ShowCash(verdict);
}

void ProgressBars::showPowerUP() { PopupPowerUp::Show(); }

}  // namespace puzzle
