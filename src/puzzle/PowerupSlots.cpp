/*
 * Finds the item waiting in a power-up slot and translates it into the kind the kept game stores.
 * The kind is worked out from the live objects at each call, so there is no separate record to
 * keep in step.
 */
#include "puzzle/PowerupSlots.h"

#include "puzzle/GamePiece.h"
#include "puzzle/GeneratePieces.h"
#include "puzzle/Powerup.h"

using engine::GameObject;
using persistence::KeptSlot;

namespace puzzle {

GameObject* PowerupSlotItem(const GeneratePieces& generator, int index) {
  GameObject* slots[3] = {generator.powerup1Tile, generator.powerup2Tile, generator.powerup3Tile};
  if (index < 0 || index > 2 || !slots[index]) return nullptr;
  for (auto& child : slots[index]->children()) {
    // A destroyed child can still be listed, and must not count as a waiting item.
    if (child->IsDestroyed()) continue;
    // Clears carry a Powerup component, while the golden die is a GamePiece marked isPowerUp;
    // other children are passed over.
    if (child->GetComponent<Powerup>()) return child.get();
    if (auto* die = child->GetComponent<GamePiece>(); die && die->isPowerUp) return child.get();
  }
  return nullptr;
}

KeptSlot PowerupSlotKind(const GeneratePieces& generator, int index) {
  GameObject* item = PowerupSlotItem(generator, index);
  if (!item) return KeptSlot::None;
  auto* powerup = item->GetComponent<Powerup>();
  // PowerupSlotItem returns just those two forms, so an item without Powerup is the die.
  if (!powerup) return KeptSlot::GoldenDie;
  switch (powerup->GetPowerupType()) {
    case PowerupType::ClearColumn: return KeptSlot::ColumnClear;
    case PowerupType::ClearRow: return KeptSlot::RowClear;
    case PowerupType::Bomb:
    case PowerupType::ClearRowAndColumn: break;
  }
  return KeptSlot::GoldenDie;
}

}  // namespace puzzle
