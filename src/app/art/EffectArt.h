#pragma once
// Pictures of the board's effects that are drawn rather than built from shapes.
#include <memory>

#include "engine/render/Sprite.h"

class EffectArt {
 public:
  // Soft rays of `color` from the centre outwards, brightest at the middle and fading to nothing
  // at the edge (the golden merge's burst).
  static std::shared_ptr<engine::Sprite> Sunburst(int size, int rays, engine::Color color);
};
