/*
 * Answers what a scored formula pays and whether an animation currently blocks input. A formula
 * type indexes a constant table whose rows hold one built-in number and three pointers to members
 * of the saved game data. A lookup picks the row, then one of its fields, and falls back to the
 * built-in number when nothing is stored there. The save data is read anew at each lookup, so a
 * changed value counts from the next call on.
 */
#include "shell/GameStatics.h"

#include "engine/core/ProcessReset.h"
#include "persistence/DataGameSave.h"

using persistence::DataGameModel;
using persistence::DataGameSave;

namespace shell {

bool GameStatics::IsAnimating = false;

// Not a pure query: a call made while the flag is set adds one to busyRefusals, so ask once per
// press.
bool GameStatics::Busy() {
  if (IsAnimating) ++busyRefusals;
  return IsAnimating;
}

namespace {
const engine::ResetsWithProcess isAnimatingReset{GameStatics::IsAnimating, "GameStatics::IsAnimating"};
}  // namespace

namespace {
using Field = int32_t DataGameModel::*;

// Holds pointers to members, not values, so the table can be constexpr although the save data
// exists only at run time.
struct Row {
  int builtIn;  // point = fill = gems
  Field point, powerUp, gem;
};

// Indexed by FormulaType. Placements have no numbers and read no stored field.
constexpr Row kRows[FORMULA_TYPES] = {
    {0, nullptr, nullptr, nullptr},
    {10, &DataGameModel::point_MergeDice_1, &DataGameModel::powerUp_MergeDice_1, &DataGameModel::gem_MergeDice_1},
    {25, &DataGameModel::point_MergeDice_2, &DataGameModel::powerUp_MergeDice_2, &DataGameModel::gem_MergeDice_2},
    {50, &DataGameModel::point_MergeDice_3, &DataGameModel::powerUp_MergeDice_3, &DataGameModel::gem_MergeDice_3},
    {100, &DataGameModel::point_MergeDice_4, &DataGameModel::powerUp_MergeDice_4, &DataGameModel::gem_MergeDice_4},
    {150, &DataGameModel::point_MergeDice_5, &DataGameModel::powerUp_MergeDice_5, &DataGameModel::gem_MergeDice_5},
    {250, &DataGameModel::point_MergeDice_6, &DataGameModel::powerUp_MergeDice_6, &DataGameModel::gem_MergeDice_6},
    {500, &DataGameModel::point_MergeDice_Golden, &DataGameModel::powerUp_MergeDice_Golden,
     &DataGameModel::gem_MergeDice_Golden},
    {100, &DataGameModel::point_AnyCombination_1, &DataGameModel::powerUp_AnyCombination_1,
     &DataGameModel::gem_AnyCombination_1},
    {200, &DataGameModel::point_AnyCombination_2, &DataGameModel::powerUp_AnyCombination_2,
     &DataGameModel::gem_AnyCombination_2},
    {300, &DataGameModel::point_AnyCombination_3, &DataGameModel::powerUp_AnyCombination_3,
     &DataGameModel::gem_AnyCombination_3},
    {200, &DataGameModel::point_Combo_1, &DataGameModel::powerUp_Combo_1, &DataGameModel::gem_Combo_1},
    {500, &DataGameModel::point_Combo_2, &DataGameModel::powerUp_Combo_2, &DataGameModel::gem_Combo_2},
};

const Row* RowOf(FormulaType type) {
  int i = static_cast<int>(type);
  // The range test comes before the indexing; an out-of-range type yields null, which Number turns
  // into 0.
  return i >= 0 && i < FORMULA_TYPES ? &kRows[i] : nullptr;
}

// A stored value that is not 0 replaces the built-in number.
int Number(const Row* row, Field field) {
  if (!row || !field) return 0;
  if (DataGameSave::data) {
    int32_t stored = (*DataGameSave::data).*field;
    // With 0 stored, Combo_2 pays its built-in 500; with 40 stored it pays 40. Storing 0 therefore
    // cannot switch a reward off, and a negative value is returned as it is.
    if (stored != 0) return stored;
  }
  return row->builtIn;
}
}  // namespace

FormulaResponse GameStatics::Formula(FormulaType type) {
  const Row* row = RowOf(type);
  // Each number falls back by itself: MergeDice_3 with 80 stored for points and 0 for the power-up
  // gives {80, 50}.
  return {Number(row, row ? row->point : nullptr), Number(row, row ? row->powerUp : nullptr)};
}

int GameStatics::GemReward(FormulaType type) {
  const Row* row = RowOf(type);
  return Number(row, row ? row->gem : nullptr);
}

}  // namespace shell
