#pragma once

namespace puzzle {

// Die level; levelSeven is the golden top level.
enum PieceValue : int {
  levelOne = 0,
  levelTwo = 1,
  levelThree = 2,
  levelFour = 3,
  levelFive = 4,
  levelSix = 5,
  levelSeven = 6,
};

constexpr int PIECE_LEVELS = 7;

}  // namespace puzzle
