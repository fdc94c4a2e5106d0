#pragma once
// Process-wide game values shared by the puzzle and the shell: the busy flag and the scoring
// tables.
#include "shell/FormulaType.h"

class GameStatics {
 public:
  // Set while a popup or scene transition animates; buttons ignore presses meanwhile.
  static bool IsAnimating;

  static FormulaResponse Formula(FormulaType type);
  static int GemReward(FormulaType type);
};
