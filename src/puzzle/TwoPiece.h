#pragma once
// A pair of dice in the tray: a container holding two dice; unrotated, the second die sits one
// cell to the right of the first. The container's pivot is the first die's centre.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace puzzle {

class TwoPiece : public engine::Component {
 public:
  engine::GameObject* piece1 = nullptr;
  engine::GameObject* piece2 = nullptr;

  // Quarter turns of the container, counter-clockwise: 0 → 0°, 1 → 90°, 2 → 180°, 3 → 270°.
  int QuarterTurns() const;
  // Turns the container to `quarterTurns` and the dice back upright, as that many taps would.
  void SetQuarterTurns(int quarterTurns);
  // The second die's cell offset (row, column) from the first die's for the current turn.
  static void SecondCellOffset(int quarterTurns, int& dRow, int& dColumn);
  // The pair whose container holds `die` (at any depth), or null for a die on its own.
  static TwoPiece* Holding(const engine::GameObject* die);
  // The pair `object` belongs to: its own container's pair, or the pair holding it; else null.
  static TwoPiece* Of(engine::GameObject* object);
};

}  // namespace puzzle
