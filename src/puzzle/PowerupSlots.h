#pragma once
// What waits in the tray's three power-up slots: the golden die, the column clear, the row
// clear, or nothing.

#include "engine/core/GameObject.h"
#include "persistence/KeptGame.h"

namespace puzzle {

class GeneratePieces;

// The item waiting in power-up slot `index` (0 to 2), or nullptr.
engine::GameObject* PowerupSlotItem(const GeneratePieces& generator, int index);
// What waits in power-up slot `index`, as the kept game holds it.
persistence::KeptSlot PowerupSlotKind(const GeneratePieces& generator, int index);

}  // namespace puzzle
