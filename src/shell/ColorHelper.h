#pragma once
// Colours written as hexadecimal text: "#RRGGBB", "0xRRGGBB" or with a trailing alpha "RRGGBBAA".
#include <string>

#include "engine/core/Math.h"

namespace shell {

class ColorHelper {
 public:
  // Every "0x" and "#" is removed first. Throws std::invalid_argument when fewer than six
  // hexadecimal digits remain or a digit is not hexadecimal.
  static engine::Color HexToColor(std::string hex);
};

}  // namespace shell
