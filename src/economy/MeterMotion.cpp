/*
 * Drives a meter's bar width, scale and label text through tweens bound to a game object. Fill and
 * Punch first cancel the tweens of their target, so a new motion replaces the one under way. The
 * step callbacks hold handles and test them, so a step whose object is gone changes nothing.
 */
#include "economy/MeterMotion.h"

#include <algorithm>

namespace economy {

engine::TweenRef MeterMotion::Fill(engine::GameObject* target, engine::GameObject* bar, float maxWidth, float from,
                                   float to) {
  engine::Tweens::Cancel(target);
  auto barHandle = bar ? bar->handle() : engine::Handle<engine::GameObject>();
  return engine::Tweens::Value(target, from, to, FILL_SECONDS, [barHandle, maxWidth](float step) {
    if (!barHandle) return;
    engine::RectTransform& t = barHandle->transform();
    // At a maxWidth of 200, step 50 gives a width of 100. The height is read back at each step, so
    // only the width changes.
    t.SetSize({maxWidth * step / 100.f, t.size().y});
  });
}

void MeterMotion::SetPercent(float& percent, float value, engine::GameObject* bar, float maxWidth) {
  const float old = percent;
  // The stored percent changes at once and only the bar lags behind: 130 on a meter at 40 stores
  // 100 and fills from 40 to 100.
  percent = std::clamp(value, 0.f, 100.f);
  if (bar) Fill(bar, bar, maxWidth, old, percent);
}

void MeterMotion::Punch(engine::GameObject* meter, float originScale) {
  // A new punch starts from wherever the last one was, and always ends at the origin scale.
  engine::Tweens::Cancel(meter);
  // Based on the origin scale rather than the current one, so repeated punches cannot add up: an
  // origin of 2 peaks at 2.3.
  const float up = originScale * PUNCH_SCALE;
  engine::Tweens::Scale(meter, {up, up}, PUNCH_SECONDS).OnComplete([h = meter->handle(), originScale] {
    if (h) engine::Tweens::Scale(h.get(), {originScale, originScale}, PUNCH_SECONDS);
  });
}

void MeterMotion::Count(engine::Text* label, float from, float to, std::function<std::string(float)> format,
                        std::function<void()> onDone) {
  if (!label) {
    if (onDone) onDone();
    return;
  }
  engine::Tweens::Value(label->gameObject(), from, to, COUNT_SECONDS,
                        [label = label->handleAs<engine::Text>(), format = std::move(format)](float step) {
                          if (label) label->text = format(std::max(step, 0.f));
                        })
      .OnComplete(std::move(onDone));
}

}  // namespace economy
