#pragma once

namespace shell {

// Scoring events and what the tables answer for them.
enum class FormulaType : int {
  PlacingOneDiceOnTheBoard = 0,
  MergeDice_1 = 1,
  MergeDice_2 = 2,
  MergeDice_3 = 3,
  MergeDice_4 = 4,
  MergeDice_5 = 5,
  MergeDice_6 = 6,
  MergeDice_Golden = 7,
  AnyCombination_1 = 8,
  AnyCombination_2 = 9,
  AnyCombination_3 = 10,
  Combo_1 = 11,
  Combo_2 = 12,
};

constexpr int FORMULA_TYPES = 13;

struct FormulaResponse {
  int point = 0;
  int powerUpFillPercentage = 0;
};

}  // namespace shell
