#pragma once
// Templates of the power-ups: the column and row clears that wait in the tray, their beams,
// and the power-up shop popup.

class PowerupPrefabs {
 public:
  static constexpr const char* VERTICAL = "Prefabs/Powerups/Vertical";
  static constexpr const char* HORIZONTAL = "Prefabs/Powerups/Horizontal";
  static constexpr const char* COLUMN_BEAM = "Prefabs/Effects/Clear Column";
  static constexpr const char* ROW_BEAM = "Prefabs/Effects/Clear Row";
  static void Register();
};
