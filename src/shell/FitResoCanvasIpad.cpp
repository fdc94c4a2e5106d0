/*
 * Acts only if a tablet flag is already set at Start, so FitReso::Classify must have run earlier.
 */
#include "shell/FitResoCanvasIpad.h"

#include "shell/FitReso.h"

namespace shell {

void FitResoCanvasIpad::Start() {
  if (!FitReso::IS_TABLET_10_INCH && !FitReso::IS_IPAD && !FitReso::IS_TABLET_7_INCH) return;
  for (engine::CanvasScaler* scaler : ListCanvas)
    if (scaler) scaler->matchWidthOrHeight = 1;
}

}  // namespace shell
