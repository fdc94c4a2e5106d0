#pragma once
// A shake that asks to be touched: the object rocks back and forth in short bursts while the
// component is enabled. Whoever disables it puts the rotation back.
#include "engine/core/Component.h"

class Wobble : public engine::Component {
 public:
  float degrees = 12;
  float burstSeconds = 0.6f;  // rocking, then still until the period is over
  float periodSeconds = 1.4f;

  void OnEnable() override;
  void Update() override;

 private:
  double started_ = 0;
};
