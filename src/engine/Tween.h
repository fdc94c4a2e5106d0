#pragma once
// The tweening library: move, scale, rotate, alpha and plain-value tweens, with a delay, an
// easing curve, a completion action, a target to cancel by and an option to ignore the time
// scale; and delayed calls. Advanced by the frame loop (step 7) on game time by default.
// Cancelling runs no completion; a tween whose target object is destroyed ends without it.
namespace engine {

class Tweens {
 public:
  static void Advance();
  static void Reset();
};

}  // namespace engine
