#include "app/art/EffectArt.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/art/Raster.h"

std::shared_ptr<engine::Sprite> EffectArt::Sunburst(int size, int rays, engine::Color color) {
  Raster raster(size, size);
  const float middle = size / 2.f;
  // An even number of rays is mirrored across both axes: one quarter is worked out, four drawn.
  const bool mirrored = rays % 2 == 0 && size % 2 == 0;
  const int end = mirrored ? size / 2 : size;
  for (int y = 0; y < end; ++y)
    for (int x = 0; x < end; ++x) {
      const float dx = x + 0.5f - middle, dy = y + 0.5f - middle;
      const float r = std::hypot(dx, dy) / middle;
      if (r >= 1) continue;
      // Each ray is a soft wedge: a raised cosine of the angle, sharpened.
      const float wave = 0.5f + 0.5f * std::cos(std::atan2(dy, dx) * static_cast<float>(rays));
      const float ray = wave * wave * wave;
      const float fade = std::pow(1 - r, 1.2f);
      const float core = std::max(0.f, 1 - r * 3.5f);  // a bright heart over which the rays start
      const float coverage = std::min(1.f, ray * fade + core * core);
      raster.Blend(x, y, color, coverage);
      if (!mirrored) continue;
      raster.Blend(size - 1 - x, y, color, coverage);
      raster.Blend(x, size - 1 - y, color, coverage);
      raster.Blend(size - 1 - x, size - 1 - y, color, coverage);
    }
  return raster.ToSprite();
}
