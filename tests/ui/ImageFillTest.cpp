/*
 * Checks which part of an image a fill setting leaves, and where a sprite lands when its aspect is
 * kept. Each case sets up one image and compares both halves of the piece from LinearFill, the
 * local rectangle and the sprite region. Their vertical axes run opposite ways: local y grows
 * upwards, while region rows count downwards.
 */
#include <gtest/gtest.h>

#include "engine/backend/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/render/Sprite.h"

using namespace engine;

namespace {
struct FillCase {
  FillMethod method;
  FillOrigin origin;
  float amount;
  Rect local;           // of a 200 × 100 rectangle centred on its pivot
  SpriteRegion region;  // of a 40 × 20 sprite, rows top down
};

class ImageFill : public ::testing::TestWithParam<FillCase> {
 protected:
  void SetUp() override { Engine::ResetAll(); }
  void TearDown() override { Engine::ResetAll(); }
};

void ExpectRect(Rect a, Rect b) {
  EXPECT_FLOAT_EQ(a.x, b.x);
  EXPECT_FLOAT_EQ(a.y, b.y);
  EXPECT_FLOAT_EQ(a.w, b.w);
  EXPECT_FLOAT_EQ(a.h, b.h);
}
}  // namespace

TEST_P(ImageFill, ShowsTheFilledPartOfRectangleAndSprite) {
  const FillCase& c = GetParam();
  auto* image = GameObject::Create("bar")->AddComponent<Image>();
  image->transform().SetSize({200, 100});
  image->sprite = Sprite::RoundedRect(40, 20, 0, Color::White());
  image->type = ImageType::Filled;
  image->fillMethod = c.method;
  image->fillOrigin = c.origin;
  image->fillAmount = c.amount;
  Image::Piece p = image->LinearFill();
  ExpectRect(p.local, c.local);
  ExpectRect({p.region.x, p.region.y, p.region.w, p.region.h}, {c.region.x, c.region.y, c.region.w, c.region.h});
}

// A quarter of the width is 50 of 200 units and 10 of 40 pixels; from the right these start at 100
// - 50 = 50 and 40 - 10 = 30. The bottom half starts at local y -50 but at sprite row 10. Amounts
// are held to 0..1, so 1.7 gives the whole image and -1 a piece of no width.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImageFill,
    ::testing::Values(
        FillCase{FillMethod::Horizontal, FillOrigin::Left, 0.25f, {-100, -50, 50, 100}, {0, 0, 10, 20}},
        FillCase{FillMethod::Horizontal, FillOrigin::Right, 0.25f, {50, -50, 50, 100}, {30, 0, 10, 20}},
        FillCase{FillMethod::Vertical, FillOrigin::Bottom, 0.5f, {-100, -50, 200, 50}, {0, 10, 40, 10}},
        FillCase{FillMethod::Vertical, FillOrigin::Top, 0.5f, {-100, 0, 200, 50}, {0, 0, 40, 10}},
        FillCase{FillMethod::Horizontal, FillOrigin::Left, 1.7f, {-100, -50, 200, 100}, {0, 0, 40, 20}},
        FillCase{FillMethod::Horizontal, FillOrigin::Left, -1, {-100, -50, 0, 100}, {0, 0, 0, 20}}));

// The smaller side ratio sets the scale: of 200/40 = 5 and 100/40 = 2.5 the latter gives 100 ×
// 100, as it does for 100 × 300. GetParam must not be called here, since a TEST_F has no
// parameter.
TEST_F(ImageFill, PreserveAspectFitsTheSpriteInsideTheRectangle) {
  auto* image = GameObject::Create("icon")->AddComponent<Image>();
  image->transform().SetSize({200, 100});
  image->sprite = Sprite::RoundedRect(40, 40, 0, Color::White());
  ExpectRect(image->DrawnRect(), {-100, -50, 200, 100});
  image->preserveAspect = true;
  ExpectRect(image->DrawnRect(), {-50, -50, 100, 100});
  image->transform().SetSize({100, 300});
  ExpectRect(image->DrawnRect(), {-50, -50, 100, 100});
}
