/*
 * Moves one coordinate of an object's anchored position; both public moves pass their axis as a
 * member pointer to MoveAxis, which gives a ZelTweenAction on that object the setter and the
 * range.
 */
#include "shell/ZelTween.h"

#include "shell/ZelTweenAction.h"

namespace shell {

namespace {
ZelTweenAction* MoveAxis(engine::GameObject* target, float engine::Vec2::*axis, float to, float duration,
                         std::function<void()> onComplete) {
  auto rect = target->handle();
  // The start value is read now, at the call, not when the tween's Start runs, so a position
  // changed in between is overwritten.
  auto* tween = ZelTweenAction::AddTweenAction(
      target, [rect, axis](float v) {
        // The handle is asked again for every value, and a null answer skips the write.
        if (auto* o = rect.get()) o->transform().anchoredPosition.*axis = v;
      },
      {target->transform().anchoredPosition.*axis, to}, duration);
  if (onComplete) tween->onFinish = std::move(onComplete);
  return tween;
}
}  // namespace

ZelTweenAction* ZelTween::MoveAnchorX(engine::GameObject* objectRect, float To, float duration,
                                      std::function<void()> onComplete) {
  return MoveAxis(objectRect, &engine::Vec2::x, To, duration, std::move(onComplete));
}

ZelTweenAction* ZelTween::MoveAnchorY(engine::GameObject* objectRect, float To, float duration,
                                      std::function<void()> onComplete) {
  return MoveAxis(objectRect, &engine::Vec2::y, To, duration, std::move(onComplete));
}

}  // namespace shell
