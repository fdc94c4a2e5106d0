#pragma once
// A straight-alpha pixel buffer for the game's procedural pictures (dice, the tutorial's hand
// and overlays): anti-aliased rounded boxes and circles blended in, holes cut out, and the
// result handed over as a sprite.
#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

class Raster {
 public:
  Raster(int width, int height, engine::Color fill = engine::Color::Clear());

  int width() const { return w_; }
  int height() const { return h_; }
  // Source-over blend of `color` at (x, y) with the given coverage (0 to 1).
  void Blend(int x, int y, engine::Color color, float coverage);
  // Shade(x, y) gives the colour of each covered pixel.
  template <class Shade>
  void FillRoundedBox(float cx, float cy, float hx, float hy, float radius, Shade shade);
  void FillRoundedBox(float cx, float cy, float hx, float hy, float radius, engine::Color color) {
    FillRoundedBox(cx, cy, hx, hy, radius, [color](int, int) { return color; });
  }
  void FillCircle(float cx, float cy, float radius, engine::Color color);
  // Makes a rounded box transparent, its edge fading out over `feather` pixels.
  void CutRoundedBox(float cx, float cy, float hx, float hy, float radius, float feather);
  std::shared_ptr<engine::Sprite> ToSprite() const;
  // The pixels as a new ARGB8888 surface, the caller's to free.
  SDL_Surface* ToSurface() const;

  // Signed distance from (x, y) to a rounded box centred at (cx, cy) with half extents (hx, hy).
  static float RoundedBoxDistance(float x, float y, float cx, float cy, float hx, float hy, float radius);

 private:
  engine::Color& At(int x, int y) { return px_[static_cast<size_t>(y * w_ + x)]; }
  int w_, h_;
  std::vector<engine::Color> px_;
};

template <class Shade>
void Raster::FillRoundedBox(float cx, float cy, float hx, float hy, float radius, Shade shade) {
  int x0 = std::max(0, static_cast<int>(cx - hx - 1)), x1 = std::min(w_ - 1, static_cast<int>(cx + hx + 1));
  int y0 = std::max(0, static_cast<int>(cy - hy - 1)), y1 = std::min(h_ - 1, static_cast<int>(cy + hy + 1));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      float d = RoundedBoxDistance(x + 0.5f, y + 0.5f, cx, cy, hx, hy, radius);
      if (d < 0.5f) Blend(x, y, shade(x, y), 0.5f - d);
    }
}
