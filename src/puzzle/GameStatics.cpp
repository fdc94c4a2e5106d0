#include "puzzle/GameStatics.h"

bool GameStatics::IsAnimating = false;

namespace {
// point = fill = gems for every event; placements have no numbers.
constexpr int kBuiltIn[FORMULA_TYPES] = {0, 10, 25, 50, 100, 150, 250, 500, 100, 200, 300, 200, 500};

int BuiltIn(FormulaType type) {
  int i = static_cast<int>(type);
  return i >= 0 && i < FORMULA_TYPES ? kBuiltIn[i] : 0;
}
}  // namespace

FormulaResponse GameStatics::Formula(FormulaType type) { return {BuiltIn(type), BuiltIn(type)}; }

int GameStatics::GemReward(FormulaType type) { return BuiltIn(type); }
