// The home-screen icon as the web build paints it (tools/icons): the size asked for, a rounded
// icon's corners clear and its body opaque, a full-bleed one opaque to its edges, and in both the
// die's sharp edges only inside the centred circle that every launcher's mask keeps (outside it
// there is only the sky and its soft lights, which no cut can spoil).
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/art/IconArt.h"
#include "engine/render/Pixels.h"

using engine::Color;
using engine::Pixels;

namespace {

struct IconCase {
  int size;
  IconArt::Shape shape;
};

float Step(Color a, Color b) {
  return std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b), std::fabs(a.a - b.a)});
}

TEST(IconArt, TheDieKeepsInsideTheSafeZoneOnAnOpaqueSky) {
  const IconCase kCases[] = {{192, IconArt::Shape::Rounded},
                             {512, IconArt::Shape::Rounded},
                             {180, IconArt::Shape::FullBleed},
                             {512, IconArt::Shape::FullBleed}};
  for (const IconCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.size << (c.shape == IconArt::Shape::Rounded ? " rounded" : " full bleed"));
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> icon(IconArt::Paint(c.size, c.shape), SDL_FreeSurface);
    ASSERT_TRUE(icon);
    ASSERT_EQ(icon->w, c.size);
    ASSERT_EQ(icon->h, c.size);
    const int last = c.size - 1, mid = c.size / 2;
    const bool rounded = c.shape == IconArt::Shape::Rounded;
    for (auto [x, y] : {std::pair{0, 0}, {last, 0}, {0, last}, {last, last}})
      EXPECT_FLOAT_EQ(Pixels::Get(icon.get(), x, y).a, rounded ? 0.f : 1.f) << "corner " << x << "," << y;
    for (auto [x, y] : {std::pair{mid, 0}, {0, mid}, {last, mid}, {mid, last}, {mid, mid}})
      EXPECT_FLOAT_EQ(Pixels::Get(icon.get(), x, y).a, 1.f) << "edge " << x << "," << y;

    // The largest step between neighbouring pixels inside and outside the safe circle (a
    // rounded icon's own corners left out: their edge is the icon's outline).
    const float centre = c.size / 2.f, safe = IconArt::kSafeZone * c.size / 2;
    float inside = 0, outside = 0;
    for (int y = 0; y + 1 < c.size; ++y)
      for (int x = 0; x + 1 < c.size; ++x) {
        Color here = Pixels::Get(icon.get(), x, y), right = Pixels::Get(icon.get(), x + 1, y),
              below = Pixels::Get(icon.get(), x, y + 1);
        if (here.a < 1 || right.a < 1 || below.a < 1) continue;
        float& widest = std::hypot(x + 1 - centre, y + 1 - centre) < safe - 2 ? inside : outside;
        widest = std::max({widest, Step(here, right), Step(here, below)});
      }
    EXPECT_GT(inside, 0.3f) << "the die's edges are inside the safe circle";
    EXPECT_LT(outside, 0.03f) << "nothing but the soft sky outside it";
  }
}

}  // namespace
