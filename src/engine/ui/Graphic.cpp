/*
 * Works out the colour to draw with as a plain product per channel.
 */
#include "engine/ui/Graphic.h"

namespace engine {

Color Graphic::DrawColor(float alpha) const {
  return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * alpha};
}

}  // namespace engine
