/*
 * Spreads the text's layers by font size: 50 puts main at 0.5, shadow at -0.5.
 */
#include "shell/CustomText.h"

#include "shell/ZelTween.h"

namespace shell {

void CustomText::Size(float size) {
  SetFontSize(size);
  if (shadowRect) ZelTween::MoveAnchorY(shadowRect, -size / 100, 0);
  if (mainRect) ZelTween::MoveAnchorY(mainRect, size / 100, 0);
}

}  // namespace shell
