/*
 * Applies a font size and a tenth of it as offsets: size 50 gives main -5 and shadow 5.
 */
#include "shell/CustomTextUI.h"

#include "shell/RectOffsets.h"

namespace shell {

void CustomTextUI::Size(float size) {
  SetFontSize(size);
  float d = size / 10;
  // Only the x values of this reading are used below.
  RectOffsets main = RectOffsets::Of(mainRect ? &mainRect->transform() : nullptr);
  if (mainRect) RectOffsets{{main.min.x, -d}, {main.max.x, -d}}.ApplyTo(mainRect->transform());
  if (shadowRect) RectOffsets{{main.min.x, d}, {main.max.x, d}}.ApplyTo(shadowRect->transform());
}

}  // namespace shell
