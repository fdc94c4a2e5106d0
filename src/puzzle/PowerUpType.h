#pragma once

namespace puzzle {

// What the power-up popup hands out.
enum class PowerUpType { Bomb = 0, Vertical = 1, Horizontal = 2 };

}  // namespace puzzle
