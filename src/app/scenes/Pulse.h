#pragma once
// Breathes the alpha of its object's graphic between two values, so a highlight draws the eye.
#include "engine/core/Component.h"

class Pulse : public engine::Component {
 public:
  float low = 0.35f, high = 1;
  float period = 1.2f;  // seconds for one breath

  void Update() override;
};
