// A made sprite is painted when its pixels are first asked for, once, and reads as if painted
// at once: the same size before, the same pixels after.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/render/Pixels.h"
#include "engine/render/Sprite.h"

using engine::Color;
using engine::Pixels;
using engine::Sprite;

TEST(SpritePainting, IsPaintedOnceAtTheFirstAskingForItsPixels) {
  int painted = 0;
  // The painter counts its calls through a reference, so painted is declared before the sprite and
  // outlives it.
  Sprite sprite(3, 2, [&painted] {
    ++painted;
    SDL_Surface* s = Pixels::NewSurface(3, 2);
    Pixels::Set(s, 2, 1, Color::White());
    return s;
  });
  EXPECT_EQ(sprite.width(), 3);
  EXPECT_EQ(sprite.height(), 2);
  EXPECT_EQ(painted, 0) << "made, not drawn: nothing painted yet";
  ASSERT_NE(sprite.surface(), nullptr);
  EXPECT_EQ(sprite.surface(), sprite.surface());
  // One pixel of the six is set and the rest stay transparent, so the sprite is not opaque. Asking
  // this must use the surface already painted, as the count below checks.
  EXPECT_FALSE(sprite.opaque());
  EXPECT_EQ(painted, 1);
  EXPECT_FLOAT_EQ(Pixels::Get(sprite.surface(), 2, 1).a, 1.f);
  EXPECT_FLOAT_EQ(Pixels::Get(sprite.surface(), 0, 0).a, 0.f);
}

TEST(SpritePainting, MadeShapesKnowTheirSizeAndNineSliceBeforeTheyArePainted) {
  const auto pill = Sprite::RoundedRect(40, 20, 8, Color::White(), 2, Color::Black());
  EXPECT_EQ(pill->width(), 40);
  EXPECT_EQ(pill->height(), 20);
  // 8 + 1 = 9: the further argument of 2 adds nothing to the border.
  EXPECT_EQ(pill->border.left, 9) << "the corner's radius and a pixel";
  const auto flat = Sprite::RoundedRect(40, 0, 8, Color::White());
  EXPECT_EQ(flat->height(), 1) << "as the surface is made: at least a pixel each way";
  for (const auto& made : {pill, flat}) {
    ASSERT_NE(made->surface(), nullptr);
    // The size told before painting must be that of the surface painted later, including the
    // height raised from 0 to 1.
    EXPECT_EQ(made->surface()->w, made->width());
    EXPECT_EQ(made->surface()->h, made->height());
  }
  const auto disc = Sprite::Ellipse(16, 16, Color::White());
  EXPECT_FLOAT_EQ(Pixels::Get(disc->surface(), 8, 8).a, 1.f);
  // The corner pixel's centre is about 10.6 from the middle, outside the radius of 8.
  EXPECT_FLOAT_EQ(Pixels::Get(disc->surface(), 0, 0).a, 0.f);
}
