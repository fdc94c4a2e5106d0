#pragma once
// A banner that pops in, holds and fades away, then reports its end: the game-over popup's
// "no space left" moment before the score panel shows.
#include <functional>

#include "engine/core/Component.h"

namespace puzzle {

class BannerAnimation : public engine::Component {
 public:
  float popSeconds = 0.35f;
  float holdSeconds = 0.9f;
  float fadeSeconds = 0.25f;
  std::function<void()> onDone;  // the animation's last frame

  // Starts from the beginning; a running one is cut short without reporting.
  void Play();
};

}  // namespace puzzle
