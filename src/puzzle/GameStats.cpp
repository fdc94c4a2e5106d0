#include "puzzle/GameStats.h"

#include "puzzle/GameStatics.h"
#include "shell/UIManager.h"

void GameStats::IncrementPlayerScore(FormulaType type, int bonusCombination, int bonusCombo, float multiplier,
                                     engine::GameObject* /*parameterGO*/) {
  FormulaResponse r = GameStatics::Formula(type);
  float points = static_cast<float>(r.point) * multiplier + static_cast<float>(bonusCombination) +
                 static_cast<float>(bonusCombo);
  playerScore += static_cast<int>(points);
  if (auto* ui = UIManager::Instance()) ui->SetScore(playerScore);
}
