#include "puzzle/TwoPiece.h"

#include <cmath>

int TwoPiece::QuarterTurns() const {
  int turns = static_cast<int>(std::lround(transform().localRotation / 90.f)) % 4;
  return turns < 0 ? turns + 4 : turns;
}

void TwoPiece::SecondCellOffset(int quarterTurns, int& dRow, int& dColumn) {
  static constexpr int offsets[4][2] = {{0, 1}, {-1, 0}, {0, -1}, {1, 0}};
  dRow = offsets[quarterTurns & 3][0];
  dColumn = offsets[quarterTurns & 3][1];
}

TwoPiece* TwoPiece::Holding(const engine::GameObject* die) {
  engine::GameObject* above = die ? die->parent() : nullptr;
  return above ? above->GetComponentInParent<TwoPiece>() : nullptr;
}
