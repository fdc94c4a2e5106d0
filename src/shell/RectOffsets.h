#pragma once
// A rectangle's edges as offsets from its anchors (lower left and upper right), the other way of
// stating its anchored position and size.
#include "engine/core/RectTransform.h"

namespace shell {

struct RectOffsets {
  engine::Vec2 min, max;

  static RectOffsets Of(const engine::RectTransform* rect) {
    if (!rect) return {};
    engine::Vec2 lower = rect->anchoredPosition - engine::Vec2{rect->sizeDelta.x * rect->pivot.x, rect->sizeDelta.y * rect->pivot.y};
    return {lower, lower + rect->sizeDelta};
  }
  void ApplyTo(engine::RectTransform& rect) const {
    rect.sizeDelta = max - min;
    rect.anchoredPosition = min + engine::Vec2{rect.sizeDelta.x * rect.pivot.x, rect.sizeDelta.y * rect.pivot.y};
  }
};

}  // namespace shell
