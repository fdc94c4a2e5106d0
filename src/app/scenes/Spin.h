#pragma once
// Turns its object slowly and for ever: the rays behind a reward.
#include "engine/core/Component.h"

class Spin : public engine::Component {
 public:
  float degreesPerSecond = 24;

  void Update() override;
};
