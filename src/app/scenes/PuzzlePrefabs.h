#pragma once
// Templates of the board: the die, the pair, and the merge, star, golden burst and drop effects.

class PuzzlePrefabs {
 public:
  static constexpr float kCellSize = 176;
  static constexpr float kCellPitch = 186;  // centre to centre
  static constexpr float kDieSize = 164;
  static constexpr float kDieHitBox = 48;  // the overlap box at a die's centre: one cell at a time
  static constexpr const char* GOLDEN_BURST = "Prefabs/Effects/Golden Burst";
  static void Register();
};
