#pragma once
// A power-up waiting in its tray slot (tagged "Powerup", dragged by its DragHandler): dropped on
// an empty cell it clears a row, a column or a block, and plays its particle when released
// over the board.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "puzzle/PowerupType.h"

namespace puzzle {

class Powerup : public engine::Component {
 public:
  static constexpr float PARTICLE_SECONDS = 0.2f;

  PowerupType powerupType = PowerupType::ClearColumn;
  engine::RectTransform* rectTransform = nullptr;
  bool isDraggable = false;
  engine::Vec2 centerPivot{0.5f, 0.5f};
  // Effect templates (resource paths); empty for none. ParticleClearRowAndColumn is not played.
  std::string particlebomb, particleClearColumn, ParticleClearRow, ParticleClearRowAndColumn;

  void Start() override;
  void CenterImage();
  PowerupType GetPowerupType() const { return powerupType; }
  void PowerUPParticlePlay();
};

}  // namespace puzzle
