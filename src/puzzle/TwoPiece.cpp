/*
 * Converts a pair's container rotation to and from quarter turns, gives the cell offset each turn
 * implies, and finds the pair a die belongs to by going up from its parent.
 */
#include "puzzle/TwoPiece.h"

#include <cmath>

namespace puzzle {

int TwoPiece::QuarterTurns() const {
  // Rounding absorbs float drift; the remainder keeps its sign, so -90° gives -1 and becomes 3.
  int turns = static_cast<int>(std::lround(transform().localRotation / 90.f)) % 4;
  return turns < 0 ? turns + 4 : turns;
}

void TwoPiece::SetQuarterTurns(int quarterTurns) {
  const float degrees = 90.f * static_cast<float>(quarterTurns & 3);
  transform().localRotation = degrees;
  // At one turn the dice get 270°, which cancels the container's 90°.
  for (engine::GameObject* die : {piece1, piece2})
    if (die) die->transform().localRotation = degrees == 0 ? 0 : 360.f - degrees;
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

TwoPiece* TwoPiece::Of(engine::GameObject* object) {
  if (!object) return nullptr;
  if (auto* own = object->GetComponent<TwoPiece>()) return own;
  return Holding(object);
}

}  // namespace puzzle
