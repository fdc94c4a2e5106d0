#pragma once
// The tweening library: move, scale, rotate, alpha and plain-value tweens, with a delay, an
// easing curve, a completion action, a target to cancel by and an option to ignore the time
// scale; and delayed calls. Advanced by the frame loop (step 7) on game time by default.
//
//   Tweens::Scale(popup, {1, 1}, 0.33f).SetDelay(0.08f).SetEase(Ease::OutBack).OnComplete(done);
//
// Timing follows the routines' waits: a tween starts advancing on the frame after it was made
// and ends on the first frame in which its delay plus its duration have passed (a 0 s tween or
// delayed call therefore takes one frame). The start value is read when the delay is over; the
// last frame sets exactly the end value, then runs the completion. Cancelling runs no
// completion; a tween whose target object is destroyed (or marked for destruction) ends without
// it. Tweens keep running while their object is inactive. Callbacks may start and cancel tweens.
#include <cstddef>
#include <functional>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

enum class Ease {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InSine, OutSine, InOutSine,
  InBack, OutBack, InOutBack,  // Penner's back: winds up before, or overshoots after, the move
};

inline constexpr float DEFAULT_OVERSHOOT = 1.70158f;

// The eased progress at t (clamped to 0..1). Every curve is 0 at 0 and exactly 1 at 1.
float EaseAt(Ease ease, float t, float overshoot = DEFAULT_OVERSHOOT);

// A handle to one tween or delayed call by id. Setters on a tween that has ended do nothing.
class TweenRef {
 public:
  TweenRef() = default;
  explicit TweenRef(int id) : id_(id) {}

  TweenRef& SetDelay(float seconds);
  TweenRef& SetEase(Ease ease);
  TweenRef& SetOvershoot(float overshoot);  // back easings only
  TweenRef& OnComplete(std::function<void()> action);
  // Called every frame the tween moves: a value tween passes its value, others the eased
  // progress (0 to 1; back easings pass beyond it).
  TweenRef& OnUpdate(std::function<void(float)> action);
  TweenRef& SetIgnoreTimeScale(bool ignore = true);

  int id() const { return id_; }
  bool valid() const;  // waiting for its delay or running

 private:
  int id_ = 0;
};

class Tweens {
 public:
  // The pivot's position in reference space.
  static TweenRef Move(GameObject* target, Vec2 worldTo, float seconds);
  static TweenRef MoveLocal(GameObject* target, Vec2 anchoredTo, float seconds);
  static TweenRef Scale(GameObject* target, Vec2 to, float seconds);
  // Local rotation in degrees, counter-clockwise, without wrapping (−180 turns half a circle).
  static TweenRef Rotate(GameObject* target, float localDegreesTo, float seconds);
  // The object's CanvasGroup alpha when it has one, else its Graphic's colour alpha. An object
  // with neither still times the tween and runs its completion.
  static TweenRef Alpha(GameObject* target, float to, float seconds);
  // A float from `from` to `to`, passed to `onValue` every frame it moves; `target` (may be null)
  // is what it is cancelled by and ends with.
  static TweenRef Value(GameObject* target, float from, float to, float seconds,
                        std::function<void(float)> onValue);
  static TweenRef DelayedCall(float seconds, std::function<void()> action, GameObject* target = nullptr);

  static void Cancel(GameObject* target);  // its tweens and delayed calls
  static void Cancel(int id);
  static bool IsTweening(GameObject* target);

  static void Advance();  // frame step 7
  static void Reset();
  static size_t Count();  // running and delayed tweens and calls
  // Real seconds until a tween moves or a delayed call runs: 0 while one is moving.
  static double SecondsUntilDue();
};

}  // namespace engine
