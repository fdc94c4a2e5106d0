/*
 * Keeps float pixels with straight alpha and paints shapes by their distance from an outline. Each
 * pixel is sampled at its centre, the distance becomes a coverage, and Blend mixes the colour in;
 * cutting only lowers alpha. Drawing order matters, since a fill made after a cut covers the hole
 * again. ToSurface rounds off the work by packing a copy into 8-bit channels.
 */
#include "app/art/Raster.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Pixels.h"

using engine::Color;

Raster::Raster(int width, int height, Color fill)
    : w_(width), h_(height), px_(static_cast<size_t>(width * height), fill) {}

void Raster::Blend(int x, int y, Color c, float coverage) {
  // FillCircle does not clip its box and relies on this bounds test; At has none.
  if (x < 0 || y < 0 || x >= w_ || y >= h_ || coverage <= 0) return;
  float a = c.a * std::min(coverage, 1.f);
  Color& d = At(x, y);
  float outA = a + d.a * (1 - a);
  if (outA <= 0) return;
  d.r = (c.r * a + d.r * d.a * (1 - a)) / outA;
  d.g = (c.g * a + d.g * d.a * (1 - a)) / outA;
  d.b = (c.b * a + d.b * d.a * (1 - a)) / outA;
  // Written last because the three colour lines still need the old alpha.
  d.a = outA;
}

// Negative inside, zero on the outline. With half extents 10 and radius 4, a point 13 right of the
// centre gives qx = 7 and qy = -6, hence 7 - 4 = 3 outside.
float Raster::RoundedBoxDistance(float x, float y, float cx, float cy, float hx, float hy, float r) {
  float qx = std::fabs(x - cx) - (hx - r), qy = std::fabs(y - cy) - (hy - r);
  float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
}

void Raster::FillCircle(float cx, float cy, float radius, Color color) {
  int x0 = static_cast<int>(cx - radius - 1), x1 = static_cast<int>(cx + radius + 1);
  int y0 = static_cast<int>(cy - radius - 1), y1 = static_cast<int>(cy + radius + 1);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) - radius;
      // Coverage falls from 1 to 0 across one pixel, with half on the outline itself.
      if (d < 0.5f) Blend(x, y, color, 0.5f - d);
    }
}

void Raster::CutRoundedBox(float cx, float cy, float hx, float hy, float radius, float feather) {
  int x0 = std::max(0, static_cast<int>(cx - hx - feather - 1)), x1 = std::min(w_ - 1, static_cast<int>(cx + hx + feather + 1));
  int y0 = std::max(0, static_cast<int>(cy - hy - feather - 1)), y1 = std::min(h_ - 1, static_cast<int>(cy + hy + feather + 1));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      float d = RoundedBoxDistance(x + 0.5f, y + 0.5f, cx, cy, hx, hy, radius);
      // The fade lies outside the box: with a feather of 5, alpha is zero up to the edge, halved
      // at 2.5 and untouched from 5 on. The minimum of 1 avoids dividing by zero.
      float keep = std::clamp(d / std::max(feather, 1.f), 0.f, 1.f);
      At(x, y).a *= keep * keep * (3 - 2 * keep);
    }
}

std::shared_ptr<engine::Sprite> Raster::ToSprite() const { return std::make_shared<engine::Sprite>(ToSurface()); }

SDL_Surface* Raster::ToSurface() const {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w_, h_, 32, SDL_PIXELFORMAT_ARGB8888);
  auto* out = static_cast<uint32_t*>(surface->pixels);
  // The pitch is in bytes and may include padding, so rows are stepped by it and not by the width.
  int pitch = surface->pitch / 4;
  auto ch = [](float f) { return static_cast<uint32_t>(engine::Pixels::Byte(f)); };
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      const Color& v = px_[static_cast<size_t>(y * w_ + x)];
      out[y * pitch + x] = ch(v.a) << 24 | ch(v.r) << 16 | ch(v.g) << 8 | ch(v.b);
    }
  return surface;
}
