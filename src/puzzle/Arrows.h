#pragma once
// The turn arrow beside the tray's pair: a tap on it turns the pair as a tap on the pair does;
// the tutorial spins it to show the turn.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "puzzle/ArrowRotateType.h"

namespace puzzle {

class Arrows : public engine::Component {
 public:
  static constexpr float duration = 1.0f;
  engine::GameObject* root = nullptr;

  void Rotate(ArrowRotateType type);
  void OnTurn();
};

}  // namespace puzzle
