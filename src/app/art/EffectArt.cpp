#include "app/art/EffectArt.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/art/Raster.h"

std::shared_ptr<engine::Sprite> EffectArt::Sunburst(int size, int rays, engine::Color color) {
  Raster raster(size, size);
  const float middle = size / 2.f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float dx = x + 0.5f - middle, dy = y + 0.5f - middle;
      const float r = std::hypot(dx, dy) / middle;
      if (r >= 1) continue;
      // Each ray is a soft wedge: a raised cosine of the angle, sharpened.
      const float wave = 0.5f + 0.5f * std::cos(std::atan2(dy, dx) * static_cast<float>(rays));
      const float ray = std::pow(wave, 3.f);
      const float fade = std::pow(1 - r, 1.2f);
      const float core = std::max(0.f, 1 - r * 3.5f);  // a bright heart over which the rays start
      raster.Blend(x, y, color, std::min(1.f, ray * fade + core * core));
    }
  return raster.ToSprite();
}
