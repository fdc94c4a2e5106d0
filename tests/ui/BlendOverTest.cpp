// Compositing one surface over another gives the same pixels whether both are ARGB8888 (read and
// written directly, transparent pixels passed over) or in another layout (read and written
// through SDL's pixel format), for every coverage a glyph's edge has and for a faded picture.
#include "UiTestSupport.h"

using namespace engine;
using namespace uitest;

namespace {

// Every pixel different: colours and alphas from 0 to 255, over a backdrop of its own.
void Paint(SDL_Surface* s, int seed) {
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      const int i = (y * s->w + x) * 37 + seed;
      const uint8_t alpha = (x == 0) ? 0 : (x == 1) ? 255 : static_cast<uint8_t>(i * 13);
      Pixels::Set(s, x, y, Color::Rgb(i & 0xff, (i >> 3) & 0xff, (i * 7) & 0xff, alpha));
    }
}

SurfacePtr InLayout(SDL_Surface* s, Uint32 format) { return {SDL_ConvertSurfaceFormat(s, format, 0), SDL_FreeSurface}; }

TEST(BlendOver, ArgbSurfacesBlendAsAnyOtherLayoutDoes) {
  for (const float alpha : {1.f, 0.6f, 0.f}) {
    SurfacePtr glyphs = NewSurface(24, 16), backdrop = NewSurface(40, 30);
    Paint(glyphs.get(), 5);
    Paint(backdrop.get(), 11);
    SurfacePtr otherGlyphs = InLayout(glyphs.get(), SDL_PIXELFORMAT_ABGR8888);
    SurfacePtr otherBackdrop = InLayout(backdrop.get(), SDL_PIXELFORMAT_ABGR8888);
    // Partly outside the backdrop, so the clipping is the same on both sides too.
    Pixels::BlendOver(backdrop.get(), glyphs.get(), 20, -3, alpha);
    Pixels::BlendOver(otherBackdrop.get(), otherGlyphs.get(), 20, -3, alpha);
    int differing = 0;
    for (int y = 0; y < backdrop->h; ++y)
      for (int x = 0; x < backdrop->w; ++x)
        differing += Pixels::Get(backdrop.get(), x, y) != Pixels::Get(otherBackdrop.get(), x, y);
    EXPECT_EQ(differing, 0) << "alpha " << alpha;
  }
}

}  // namespace
