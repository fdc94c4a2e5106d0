#pragma once
// Process-wide game values shared by the puzzle and the shell: the busy flag and the scoring
// tables.
#include "shell/FormulaType.h"

namespace shell {

class GameStatics {
 public:
  // Set while a popup or scene transition animates; buttons ignore presses meanwhile.
  static bool IsAnimating;
  // A button's handler asks here whether it must ignore the press: IsAnimating, and when it is
  // set the refusal is counted, so the driver can tell a press that did nothing for it.
  static bool Busy();
  static inline int busyRefusals = 0;

  static FormulaResponse Formula(FormulaType type);
  static int GemReward(FormulaType type);
};

}  // namespace shell
