/*
 * Declares static moves along x or y that return the running tween, so a caller can still adjust
 * it, for example with IgnoreTimeScale.
 */
#pragma once
// Moves of a rectangle's anchored position on ZelTweenAction.
#include <functional>

#include "engine/core/GameObject.h"

namespace shell {

class ZelTweenAction;

class ZelTween {
 public:
  static ZelTweenAction* MoveAnchorX(engine::GameObject* objectRect, float To, float duration,
                                     std::function<void()> onComplete = {});
  // Without onComplete the tween's onFinish stays unset.
  static ZelTweenAction* MoveAnchorY(engine::GameObject* objectRect, float To, float duration,
                                     std::function<void()> onComplete = {});
};

}  // namespace shell
