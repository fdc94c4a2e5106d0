#pragma once
// Shows parts of the frame a window's renderer has drawn, leaving the rest of the window as it
// was, and keeps the drawn frame for the next one to draw over. Where a window has one, a frame
// that changed little is drawn and shown only where it changed.
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {

class AreaPresenter {
 public:
  virtual ~AreaPresenter() = default;
  // Shows `areas` (output pixels) of the frame drawn since the last call. False when the window
  // could not keep the frame (its buffers are being remade, as after a resize): the next frame
  // must be drawn whole.
  virtual bool Present(const std::vector<PixelRect>& areas) = 0;
};

}  // namespace engine
