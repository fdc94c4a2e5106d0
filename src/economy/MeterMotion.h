#pragma once
// The motions shared by the gift bar and the meters: the fill, whose bar width follows the
// percent from the old to the new value over 0.25 s (height kept), and the punch that greets a
// new balance.
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/core/Tween.h"

namespace economy {

class MeterMotion {
 public:
  static constexpr float FILL_SECONDS = 0.25f;
  static constexpr float PUNCH_SCALE = 1.15f;
  static constexpr float PUNCH_SECONDS = 0.15f;  // each way

  // Cancels the tweens of `target`, then tweens `bar` (may be null: only the timing runs).
  static engine::TweenRef Fill(engine::GameObject* target, engine::GameObject* bar, float maxWidth, float from,
                               float to);
  // A meter's fill write: stores the value within 0 to 100 and tweens its bar from the old value.
  static void SetPercent(float& percent, float value, engine::GameObject* bar, float maxWidth);
  static void Punch(engine::GameObject* meter, float originScale);
  static constexpr float COUNT_SECONDS = 0.5f;
  // Counts `label` from one amount to the other, each step shown through `format`; `onDone`
  // runs at the end, or at once without a label.
  static void Count(engine::Text* label, float from, float to, std::function<std::string(float)> format,
                    std::function<void()> onDone);
};

}  // namespace economy
