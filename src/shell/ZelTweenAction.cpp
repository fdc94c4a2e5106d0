/*
 * Runs a value over time as a component on its target. AddTweenAction fills in the fields, Start
 * hands out range.x, and Update adds up frame time and hands out values until the end, where it
 * destroys the component. The callbacks are optional, and each is tested before it is called.
 */
#include "shell/ZelTweenAction.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/FrameRequests.h"

namespace shell {

ZelTweenAction* ZelTweenAction::AddTweenAction(engine::GameObject* target, std::function<void(float)> action,
                                               engine::Vec2 range, float duration,
                                               std::function<float(float)> curve) {
  auto* tween = target->AddComponent<ZelTweenAction>();
  tween->action = std::move(action);
  tween->range = range;
  tween->duration = duration;
  tween->curve = std::move(curve);
  return tween;
}

ZelTweenAction* ZelTweenAction::IgnoreTimeScale(bool flag) {
  _ignoreTimeScale = flag;
  return this;
}

void ZelTweenAction::Start() {
  startFrame_ = engine::Time::frameCount;
  if (onStart) onStart();
  if (action) action(range.x);
}

void ZelTweenAction::Update() {
  // The start value holds for the whole first frame; moving begins with the next one.
  if (finished_ || engine::Time::frameCount == startFrame_) return;
  float dt = _ignoreTimeScale ? engine::Time::unscaledDeltaTime : engine::Time::deltaTime;
  if (clampDeltaTime > 0) dt = std::clamp(dt, 0.f, clampDeltaTime);
  if (dt == 0) return;
  currentTime += dt;
  if (currentTime >= duration) {
    // Set before the callbacks and Destroy, so a further Update returns early and onFinish runs
    // once.
    finished_ = true;
    if (action) action(range.y);
    if (onFinish) onFinish();
    engine::GameObject::Destroy(this);
    return;
  }
  engine::FrameRequests::Next();
  // With range 10 to 30, duration 2 and currentTime 0.5, t is 0.25 and the linear value 15. A
  // curve's result is not clamped, so it may overshoot the range.
  float t = currentTime / duration;
  float progress = curve ? curve(t) : std::clamp(t, 0.f, 1.f);
  if (action) action(range.x + (range.y - range.x) * progress);
}

void ZelTweenAction::OnDestroy() {
  if (onDestroy) onDestroy();
}

}  // namespace shell
