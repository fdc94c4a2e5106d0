#pragma once

namespace puzzle {

// Draw layers inside the board: cell backgrounds, then every die at rest, then the dice sliding
// into a merge (over any die they pass), then the effects over them all.
struct BoardLayer {
  static constexpr int CELLS = 0;
  static constexpr int DICE = 1;
  static constexpr int SLIDING_DICE = 2;
  static constexpr int EFFECTS = 3;
};

}  // namespace puzzle
