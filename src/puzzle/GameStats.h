#pragma once
// The score keeper of one game: scoring events become points on the play screen.
#include "engine/GameObject.h"
#include "puzzle/FormulaType.h"
#include "shell/Singleton.h"

class GameStats : public Singleton<GameStats> {
 public:
  int playerScore = 0;
  int ppshowedCounter = 0;

  void IncrementPlayerScore(FormulaType type, int bonusCombination = 0, int bonusCombo = 0, float multiplier = 1.0f,
                            engine::GameObject* parameterGO = nullptr);
  int GetPlayerScore() const { return playerScore; }
  void ResetPlayerScore() { playerScore = 0; }
  void resetPPShowedCounter() { ppshowedCounter = 0; }
};
