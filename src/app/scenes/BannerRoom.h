#pragma once
// The screens under the publisher SDK's bottom banner keep its strip free: everything on the
// canvas but its backdrop moves into a node over the rest of the screen, shrunk evenly towards
// the top centre until it fits (and widened to keep the full width), so the layout keeps its
// proportions and nothing hides under the banner.
#include <cstddef>

namespace engine {
class GameObject;
}

class BannerRoom {
 public:
  // The canvas's first `backdropParts` children stay where they are, filling the whole screen.
  static engine::GameObject* Leave(engine::GameObject* canvas, size_t backdropParts);
};
