/*
 * Turns the device model and the width-to-height ratio into the static flags; flags are only set
 * here, not cleared.
 */
#include "shell/FitReso.h"

#include <array>
#include <string_view>

namespace shell {

void FitReso::Classify(const std::string& model, float width, float height) {
  static constexpr std::array<std::string_view, 7> kSmallPhones = {
      "iPhone6,1", "iPhone6,2", "iPhone5,3", "iPhone5,4", "iPhone5,1", "iPhone5,2", "iPhone4,1"};
  for (auto small : kSmallPhones)
    if (model == small) {
      IS_IPHONE_5S_BELOW = true;
      return;
    }
  // Expects portrait: 1080 by 1920 gives 0.5625 and sets nothing, 768 by 1024 gives 0.75 and sets
  // IS_IPAD.
  float r = width / height;
  if (r <= 0.49f) {
    IS_VERY_TIGHT_WIDTH_PLATFORM = true;
    IS_ASPECT_9_18_ABOVE = true;
  } else if (r <= 0.54f) {
    IS_ASPECT_9_18_ABOVE = true;
  } else if (r <= 0.5625f) {
  } else if (r <= 0.625f) {
    IS_TABLET_7_INCH = true;
  } else if (r <= 0.7f) {
    IS_TABLET_10_INCH = true;
  } else if (r <= 0.8f) {
    IS_IPAD = true;
  }
}

}  // namespace shell
