#pragma once
// The tray's arrow that the tutorial turns.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "puzzle/ArrowRotateType.h"

class Arrows : public engine::Component {
 public:
  static constexpr float duration = 1.0f;
  engine::GameObject* root = nullptr;

  void Rotate(ArrowRotateType type);
};
