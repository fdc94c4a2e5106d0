#pragma once
// Pixel-level helpers for the 32-bit ARGB surfaces the UI draws with: creating them, reading and
// writing single pixels, and compositing one straight-alpha surface over another (SDL's own
// blend darkens the edges of anti-aliased pictures drawn onto transparent pixels).
#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/core/Math.h"

struct SDL_Surface;

namespace engine {

class Pixels {
 public:
  // A transparent ARGB8888 surface with alpha blending on; null (and a log line) on failure.
  static SDL_Surface* NewSurface(int width, int height);
  // Converts any surface to ARGB8888 (the source is freed).
  static SDL_Surface* ToArgb(SDL_Surface* surface);
  // A 0..1 colour channel as a byte, clamped and rounded.
  static uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }
  static Color Get(const SDL_Surface* surface, int x, int y);  // clear outside the surface
  static void Set(SDL_Surface* surface, int x, int y, Color color);
  // Composites `src` (its alpha times `alpha`) over `dst` with its top-left corner at (x, y),
  // straight alpha.
  static void BlendOver(SDL_Surface* dst, const SDL_Surface* src, int x, int y, float alpha = 1);
  // Encodes a surface as PNG and writes it atomically.
  static bool SavePng(SDL_Surface* surface, const std::string& path);
};

}  // namespace engine
