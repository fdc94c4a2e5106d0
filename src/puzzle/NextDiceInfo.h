#pragma once
// The next piece chosen in advance.
#include "puzzle/PieceValue.h"

namespace puzzle {

struct NextDiceInfo {
  bool isOnePiece = true;
  PieceValue value1 = levelOne;
  PieceValue value2 = levelOne;

  bool operator==(const NextDiceInfo&) const = default;
};

}  // namespace puzzle
