#pragma once
// The phone's vibration motor through the browser's vibration API (navigator.vibrate), where
// the browser has one: the web build's rumbler (a rumble's strength is the motor's own).
#include "engine/platform/Haptics.h"

namespace engine {

class WebVibration : public Rumbler {
 public:
  static bool Available();
  std::string Name() const override { return "the browser's vibration"; }
  bool Rumble(float strength, int milliseconds) override;
};

}  // namespace engine
