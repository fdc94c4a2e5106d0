#pragma once
// How a canvas scales to the screen: 0 matches the reference width, 1 the reference height. The
// renderer letterboxes every canvas (the whole 1080 × 1920 surface stays visible), which already
// fits the height on screens wider than 9:16, so today the value only records the choice.
#include "engine/core/Component.h"

namespace engine {

class CanvasScaler : public Component {
 public:
  float matchWidthOrHeight = 0;
};

}  // namespace engine
