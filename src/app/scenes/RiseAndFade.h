#pragma once
// The animation of a floating text: it rises from where it was placed, fades out, then
// reports the end.
#include <functional>

#include "engine/core/Component.h"

class RiseAndFade : public engine::Component {
 public:
  float rise = 150;  // reference pixels
  float seconds = 1.0f;
  std::function<void()> onDone;

  void Start() override;
};
