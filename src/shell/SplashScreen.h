#pragma once
// A splash component: writes the first-run preference defaults, then after six seconds asks
// for the "MainMenu" scene, every frame from then on.
#include "engine/core/Component.h"

namespace shell {

class SplashScreen : public engine::Component {
 public:
  static constexpr float minSplashScreenTime = 6.0f;
  static constexpr int HIGH_SCORE_SLOTS = 8;
  float timer = 0;

  void Start() override;
  void Update() override;
};

}  // namespace shell
