#pragma once
// The pictures of the seven die levels: one to six pips, each level on a colour of its own that
// stays apart from the others for colour-blind eyes too, and a golden seventh level with a star,
// so a player tells them apart even without the colours.
#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "app/art/Raster.h"
#include "engine/render/Sprite.h"

class DiceArt {
 public:
  static constexpr int kLevels = 7;
  static constexpr int kSize = 168;  // sprite pixels
  static const std::array<std::shared_ptr<engine::Sprite>, kLevels>& Faces();
  // One level's face painted at `size` pixels (the sprites are these at kSize; the app's icon
  // paints the golden one larger).
  static Raster Paint(int level, int size);

  // A level's body colours, light at the top and deep at the bottom.
  struct Palette {
    engine::Color light, deep;
  };
  static const Palette& Colours(int level);
  // Pip positions on a 3 × 3 grid (column, row) for one to six pips.
  static const std::vector<std::pair<int, int>>& Pips(int count);
};
