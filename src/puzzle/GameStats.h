#pragma once
// The score keeper of one game: scoring events become points, floating bonus texts, gift bar
// fill with its threshold gifts, gems and meter fill.
#include "engine/core/GameObject.h"
#include "shell/FormulaType.h"
#include "shell/Singleton.h"

namespace puzzle {

class GameStats : public shell::Singleton<GameStats> {
 public:
  int playerScore = 0;
  int ppshowedCounter = 0;  // how many of the 25, 50 and 75 % marks have sent a gift this fill

  void IncrementPlayerScore(shell::FormulaType type, int bonusCombination = 0, int bonusCombo = 0, float multiplier = 1.0f,
                            engine::GameObject* parameterGO = nullptr);
  int GetPlayerScore() const { return playerScore; }
  void ResetPlayerScore() { playerScore = 0; }
  void resetPPShowedCounter() { ppshowedCounter = 0; }
  // A threshold gift: offered only while the cash features are open.
  void PP_sendGift();

 private:
  void ShowBonusTexts(int bonusCombination, int bonusCombo, engine::GameObject* at);
  void CheckGiftThresholds(int percent);
};

}  // namespace puzzle
