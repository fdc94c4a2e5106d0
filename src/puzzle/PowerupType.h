#pragma once

namespace puzzle {

// What a power-up object does when it is dropped on an empty cell.
enum class PowerupType { Bomb = 0, ClearColumn = 1, ClearRow = 2, ClearRowAndColumn = 3 };

}  // namespace puzzle
