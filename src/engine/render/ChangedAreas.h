#pragma once
// The parts of the output where one frame's picture can differ from the one before: the
// output pixels under every draw that is not the same in both lists, where it was and where it
// is. Drawing only there, over the frame before, gives the whole new frame.
#include <cstddef>
#include <vector>

#include "engine/render/DrawList.h"

namespace engine {

struct FrameChange {
  // At most `most` rectangles, none touching another, inside the output. The whole output when
  // the two lists differ in size or in the colours under everything; none for the same picture.
  std::vector<PixelRect> areas;
  size_t steadyDraws = 0;  // how many draws both lists begin with alike
};

FrameChange ChangedAreas(const DrawList& before, const DrawList& after, size_t most = 8);

}  // namespace engine
