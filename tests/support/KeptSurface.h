#pragma once
// A window that keeps its frame, for tests of drawing only where a frame changed: SDL's
// software renderer draws into the shown surface itself, so showing areas is flushing its
// draws. The areas last shown are kept for the test to look at.
#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/render/AreaPresenter.h"

struct KeptSurface : engine::AreaPresenter {
  SDL_Renderer* sdl = nullptr;
  std::vector<engine::PixelRect> shownAreas;
  bool Present(const std::vector<engine::PixelRect>& areas) override {
    shownAreas = areas;
    return SDL_RenderFlush(sdl) == 0;
  }
};

// Pixels of two surfaces of one size and 32-bit format whose colours differ by more than
// rounding (more than one step over the three channels together).
inline int DifferingPixels(const SDL_Surface* a, const SDL_Surface* b) {
  int differing = 0;
  for (int y = 0; y < a->h; ++y) {
    const auto* p = static_cast<const uint8_t*>(a->pixels) + y * a->pitch;
    const auto* q = static_cast<const uint8_t*>(b->pixels) + y * b->pitch;
    for (int x = 0; x < a->w; ++x, p += 4, q += 4)
      if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 1) ++differing;
  }
  return differing;
}
