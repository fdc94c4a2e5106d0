#pragma once
// A tween of our own: a component that drives one float from range.x to range.y over
// `duration` and hands every value to `action`, then removes itself. The meters count with it.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace shell {

class ZelTweenAction : public engine::Component {
 public:
  float duration = 0;
  engine::Vec2 range;  // x: start value, y: end value
  std::function<float(float)> curve;  // eased progress of 0..1; none: linear, clamped
  bool _ignoreTimeScale = false;
  float currentTime = 0;
  std::function<void(float)> action;
  std::function<void()> onStart, onFinish, onDestroy;
  float clampDeltaTime = -1;  // above 0: the longest frame step counted

  static ZelTweenAction* AddTweenAction(engine::GameObject* target, std::function<void(float)> action,
                                        engine::Vec2 range, float duration,
                                        std::function<float(float)> curve = {});
  ZelTweenAction* IgnoreTimeScale(bool flag);

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  int64_t startFrame_ = -1;
  bool finished_ = false;
};

}  // namespace shell
