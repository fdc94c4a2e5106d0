/*
 * Books the reward for one merge: points and bonus texts first, then the gift bar, the gems and
 * the two meters, all fed from the formula of the merge. The gift bar's new percentage goes on to
 * CheckGiftThresholds, where ppshowedCounter remembers the highest mark reached, so that staying
 * within a band sends no second gift.
 */
#include "puzzle/GameStats.h"

#include <cmath>
#include <string>

#include "economy/Gems.h"
#include "economy/Paypals.h"
#include "economy/PopupGiftReward.h"
#include "engine/core/Log.h"
#include "engine/core/Tween.h"
#include "fx/FxPlayText.h"
#include "persistence/GemLedger.h"
#include "shell/GameStatics.h"
#include "puzzle/ProgressBars.h"
#include "shell/GameManager.h"
#include "shell/PlayScene.h"
#include "shell/UIManager.h"

using persistence::GemLedger;
using shell::FormulaResponse;
using shell::FormulaType;
using shell::GameManager;
using shell::GameStatics;
using shell::PlayScene;
using shell::UIManager;
using fx::CanShowResult;
using fx::FxPlayText;
using economy::Gems;
using economy::Paypals;
using economy::PopupGiftReward;

namespace puzzle {

namespace {
constexpr engine::Color kCombinationColor = engine::Color::Rgb(255, 214, 0);
constexpr engine::Color kComboColor = engine::Color::Rgb(255, 61, 61);
constexpr float kComboScale = 1.4f;
constexpr float kComboDelay = 0.5f;
// A fill of 30 adds 3 to each meter.
constexpr float kMeterShare = 0.1f;  // of the fill, to each meter
}  // namespace

void GameStats::IncrementPlayerScore(FormulaType type, int bonusCombination, int bonusCombo, float multiplier,
                                     engine::GameObject* parameterGO) {
  const FormulaResponse r = GameStatics::Formula(type);
  // The multiplier scales the formula's points but not the bonuses, and the sum is cut to a whole
  // number: 7 * 1.5 + 5 + 3 = 18.5 adds 18.
  const float points = static_cast<float>(r.point) * multiplier + static_cast<float>(bonusCombination) +
                       static_cast<float>(bonusCombo);
  playerScore += static_cast<int>(points);
  if (auto* ui = UIManager::Instance()) ui->SetScore(playerScore);
  ShowBonusTexts(bonusCombination, bonusCombo, parameterGO);

  const float fill = static_cast<float>(r.powerUpFillPercentage) * multiplier;
  auto* play = PlayScene::Instance();
  // The score and texts are done by now and need no play scene; everything below does.
  if (!play) return;
  if (ProgressBars* bar = play->progressBar) {
    // The fill is cut to a whole number before the integer division, so 10.5 becomes 10 and adds
    // 3.
    bar->Percent(bar->Percent() + static_cast<int>(fill) / 3);
    CheckGiftThresholds(bar->Percent());
  }
  if (Gems* gem = play->gem) {
    engine::Log::Info("gems recieved");
    {
      // The inner braces end this scope right after the gem count changes, so only that change is
      // booked under score.
      const GemLedger::Scope score(GemLedger::Source::score);
      gem->Value(gem->Value() + GameStatics::GemReward(type));
    }
    engine::Log::Error("gem value is {}", gem->Value());
    gem->Percent(gem->Percent() + fill * kMeterShare);
    engine::Log::Info("gem Percent is {}", gem->Percent());
  }
  if (Paypals* paypal = play->paypal) paypal->Percent(paypal->Percent() + fill * kMeterShare);
}

void GameStats::ShowBonusTexts(int bonusCombination, int bonusCombo, engine::GameObject* at) {
  if (!at || (bonusCombination <= 0 && bonusCombo <= 0)) return;
  const engine::Vec2 position = at->transform().position();
  // Position and text are copied in, because the call may run later, when the merged die and these
  // locals are gone.
  auto showCombo = [position, text = "+" + std::to_string(bonusCombo)] {
    FxPlayText::Show(position, text, kComboScale, kComboColor);
  };
  if (bonusCombination > 0) {
    FxPlayText::Show(position, "+" + std::to_string(bonusCombination), 1.0f, kCombinationColor);
    // Both texts appear at the same spot, so the combo waits half a second behind the combination.
    if (bonusCombo > 0) engine::Tweens::DelayedCall(kComboDelay, showCombo, gameObject());
  } else {
    showCombo();
  }
}

// A jump from 20 to 55 with the counter at 0 sends one gift and sets it to 2. The first mark is
// not paid afterwards, as its branch needs a counter of 0.
void GameStats::CheckGiftThresholds(int p) {
  // At most one gift per event; a jump over two marks sends one and moves to the higher mark.
  if (p >= 25 && p <= 49 && ppshowedCounter == 0) {
    PP_sendGift();
    engine::Log::Error("GIFT GOT from first");
    ppshowedCounter = 1;
  } else if (p >= 50 && p <= 74 && ppshowedCounter <= 1) {
    PP_sendGift();
    engine::Log::Error("GIFT GOT from Second");
    ppshowedCounter = 2;
  } else if (p >= 75 && p <= 98 && ppshowedCounter <= 2) {
    PP_sendGift();
    engine::Log::Error("GIFT GOT from Thrid");
    ppshowedCounter = 3;
  }
  engine::Log::Error("{} counter: {}", p, ppshowedCounter);
}

void GameStats::PP_sendGift() {
  if (!GameManager::FxOpen()) return;
  const CanShowResult verdict = PopupGiftReward::AskCash();
  engine::Log::Error("PPVal: {} actualValue: {}", verdict.value * 0.01f, verdict.value);
  PopupGiftReward::ShowCash(verdict);
}

}  // namespace puzzle
