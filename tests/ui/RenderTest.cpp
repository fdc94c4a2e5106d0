/*
 * Builds small scenes, draws each into a surface and checks chosen pixels, or the extent of one
 * colour, against hand-worked positions. At takes reference units from the middle of the frame
 * with y upwards, while Pixels::Get takes output pixels from the top left. The expected positions
 * rest on a reference surface of 1080 by 1920, so one unit is 0.2 pixels on a 216 by 384 frame.
 * Objects stay in the scene between calls of Render, which is how a test changes one property,
 * draws again and compares the two frames.
 */
#include <SDL_image.h>

#include <algorithm>

#include "UiTestSupport.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace uitest;

namespace {
class Rendering : public RenderFixture {};

// Lit pixels of one colour inside a surface: their count, mean x and bounds.
struct Coverage {
  int count = 0;
  float meanX = 0;
  // The bounds start inside out, so the first matching pixel sets all four. With no match, right -
  // left is a large negative number that passes any "smaller than" check, so look at count before
  // trusting a size.
  int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
};
// Alpha is not compared. The tolerance leaves out blended edge pixels: white at 0.85 over black
// differs by 0.15 and does not count as white.
bool Close(Color a, Color b) {
  return std::abs(a.r - b.r) < 0.1f && std::abs(a.g - b.g) < 0.1f && std::abs(a.b - b.b) < 0.1f;
}
Coverage Find(const SurfacePtr& s, Color wanted) {
  Coverage c;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x)
      if (Close(Pixels::Get(s.get(), x, y), wanted)) {
        ++c.count;
        c.meanX += x;
        c.left = std::min(c.left, x);
        c.right = std::max(c.right, x);
        c.top = std::min(c.top, y);
        c.bottom = std::max(c.bottom, y);
      }
  // Until here meanX holds the sum of the columns. With no match it stays 0, which avoids a
  // division by zero but looks like a mean at the left edge.
  if (c.count) c.meanX /= c.count;
  return c;
}
}  // namespace

TEST_F(Rendering, ImageCoversItsRectangleOnTheBackground) {
  // The box spans x 100 to 300 and y 300 to 500, so the second probe is 10 units (2 pixels) inside
  // its corner and the third 20 units above its top edge.
  Box("red", nullptr, {200, 400}, {200, 200}, red);
  auto frame = Render();
  EXPECT_TRUE(ColorNear(At(frame, {200, 400}), red));
  EXPECT_TRUE(ColorNear(At(frame, {110, 310}), red)) << "inside, near the corner";
  EXPECT_TRUE(ColorNear(At(frame, {200, 520}), blue)) << "above it";
  EXPECT_TRUE(ColorNear(At(frame, {0, 0}), blue));
}

TEST_F(Rendering, ReferenceSurfaceIsLetterboxedAndClipped) {
  // At 0.2 the box is 800 pixels wide, more than the whole 400-pixel output, so without clipping
  // it would cover both bars.
  Box("wide", nullptr, {0, 0}, {4000, 200}, red);
  auto frame = Render(400, 384);  // twice as wide as the 9:16 surface at this height
  // The surface is 216 pixels wide, centred: bars of 92 pixels each side.
  EXPECT_TRUE(ColorNear(Pixels::Get(frame.get(), 40, 50), green));
  EXPECT_TRUE(ColorNear(Pixels::Get(frame.get(), 360, 50), green));
  EXPECT_TRUE(ColorNear(Pixels::Get(frame.get(), 200, 50), blue));
  EXPECT_TRUE(ColorNear(Pixels::Get(frame.get(), 40, 192), green)) << "the image is clipped to the surface";
  // The left bar ends at column 92, so column 95 is just inside the surface and shows that the
  // clip does not cut too much.
  EXPECT_TRUE(ColorNear(Pixels::Get(frame.get(), 95, 192), red));
  // Now the width decides the scale: the surface is 384 of the 600 rows, with bars of 108 above
  // and below. Row 50 is in the upper bar, row 120 just inside the surface.
  auto tall = Render(216, 600);
  EXPECT_TRUE(ColorNear(Pixels::Get(tall.get(), 108, 50), green));
  EXPECT_TRUE(ColorNear(Pixels::Get(tall.get(), 108, 120), blue));
}

TEST_F(Rendering, CanvasGroupAlphaMultipliesDownTheTree) {
  // Over black, a white box's channels read directly as the product of its alphas: 0.5 × 0.5 =
  // 0.25 for the inner group, and 0.5 × 0.5 × 0.5 = 0.125 with the colour's own alpha.
  renderer.backgroundColor = Color::Black();
  auto* outer = GameObject::Create("outer");
  outer->transform().Stretch();
  outer->AddComponent<CanvasGroup>()->alpha = 0.5f;
  Box("half", outer, {-300, 0}, {200, 200}, white);
  auto* inner = GameObject::Create("inner", outer);
  inner->transform().Stretch();
  inner->AddComponent<CanvasGroup>()->alpha = 0.5f;
  Box("quarter", inner, {300, 0}, {200, 200}, white);
  Box("eighth", inner, {0, 600}, {200, 200}, Color{1, 1, 1, 0.5f});
  // This is a second group on the same object. If its alpha of 0 counted, both boxes under inner
  // would vanish.
  auto* off = inner->AddComponent<CanvasGroup>();  // a disabled group counts for nothing
  off->alpha = 0;
  off->SetEnabled(false);
  auto frame = Render();
  EXPECT_TRUE(ColorNear(At(frame, {-300, 0}), {0.5f, 0.5f, 0.5f, 1}));
  EXPECT_TRUE(ColorNear(At(frame, {300, 0}), {0.25f, 0.25f, 0.25f, 1}));
  EXPECT_TRUE(ColorNear(At(frame, {0, 600}), {0.125f, 0.125f, 0.125f, 1}));
}

TEST_F(Rendering, RotationTurnsTheImageAndItsChildrenCounterClockwise) {
  auto* bar = Box("bar", nullptr, {0, 0}, {600, 60}, red);
  // The tip is centred 400 units out, beyond the bar's own half length of 300, so it shows whether
  // the child's position is turned and not only its picture.
  Box("tip", bar->gameObject(), {400, 0}, {100, 100}, white);
  auto flat = Render();
  EXPECT_TRUE(ColorNear(At(flat, {250, 0}), red));
  EXPECT_TRUE(ColorNear(At(flat, {0, 250}), blue));
  EXPECT_TRUE(ColorNear(At(flat, {400, 0}), white));

  bar->transform().localRotation = 90;
  auto turned = Render();
  EXPECT_TRUE(ColorNear(At(turned, {0, 250}), red));
  EXPECT_TRUE(ColorNear(At(turned, {250, 0}), blue));
  EXPECT_TRUE(ColorNear(At(turned, {0, 400}), white)) << "the child turns with its parent, upwards";
  EXPECT_TRUE(ColorNear(At(turned, {0, -400}), blue));
}

TEST_F(Rendering, ScaleResizesAroundThePivot) {
  auto* box = Box("box", nullptr, {0, 0}, {200, 200}, red);
  // The box now reaches 200 units sideways and 50 up and down. The first probe was outside the
  // unscaled box (100 each way) and the second was inside it, so each fails if its axis is not
  // scaled.
  box->transform().localScale = {2, 0.5f};
  auto frame = Render();
  EXPECT_TRUE(ColorNear(At(frame, {180, 0}), red));
  EXPECT_TRUE(ColorNear(At(frame, {0, 80}), blue));
}

TEST_F(Rendering, LaterSiblingsAndHigherCanvasesDrawOnTop) {
  // The front canvas is created first, so creation order alone would put it underneath; only its
  // sortingOrder can bring it on top.
  auto* front = GameObject::Create("front");
  front->transform().Stretch();
  front->AddComponent<Canvas>()->sortingOrder = 5;
  Box("frontBox", front, {100, 0}, {200, 200}, white);
  auto* back = GameObject::Create("back");
  back->transform().Stretch();
  Box("first", back, {0, 0}, {200, 200}, red);
  Box("second", back, {-100, 0}, {200, 200}, green);
  Box("hidden", back, {0, 0}, {100, 100}, white)->SetEnabled(false);
  Box("inactive", back, {-50, 0}, {20, 20}, white)->gameObject()->SetActive(false);
  auto frame = Render();
  EXPECT_TRUE(ColorNear(At(frame, {-150, 0}), green));
  // The inactive white box is centred on this probe, so green also shows that it was not drawn.
  EXPECT_TRUE(ColorNear(At(frame, {-50, 0}), green)) << "second over first";
  EXPECT_TRUE(ColorNear(At(frame, {50, 0}), white)) << "the higher canvas over both";
}

TEST_F(Rendering, RadialFillSweepsClockwiseFromItsOrigin) {
  struct Case {
    float amount;
    FillOrigin origin;
    bool clockwise;
    bool topRight, bottomRight, bottomLeft, topLeft;
  };
  // The amounts are whole quarters and the probes lie on the diagonals, far from the edges of the
  // sweep. Half from Left, clockwise, goes up and over the top: it lights top left, then top
  // right. At 0 and 1 the origin must not matter.
  const Case cases[] = {
      {0.25f, FillOrigin::Top, true, true, false, false, false},
      {0.75f, FillOrigin::Top, true, true, true, true, false},
      {0.25f, FillOrigin::Top, false, false, false, false, true},
      {0.5f, FillOrigin::Left, true, true, false, false, true},
      {0.0f, FillOrigin::Bottom, true, false, false, false, false},
      {1.0f, FillOrigin::Bottom, true, true, true, true, true},
  };
  auto* timer = Box("timer", nullptr, {0, 0}, {600, 600}, red);
  timer->type = ImageType::Filled;
  timer->fillMethod = FillMethod::Radial360;
  for (const Case& c : cases) {
    timer->fillAmount = c.amount;
    timer->fillOrigin = c.origin;
    timer->fillClockwise = c.clockwise;
    auto frame = Render();
    auto lit = [&](Vec2 p) { return ColorNear(At(frame, p), red, 0.1f) == true; };
    SCOPED_TRACE(testing::Message() << "amount " << c.amount << " origin " << static_cast<int>(c.origin));
    EXPECT_EQ(lit({150, 150}), c.topRight);
    EXPECT_EQ(lit({150, -150}), c.bottomRight);
    EXPECT_EQ(lit({-150, -150}), c.bottomLeft);
    EXPECT_EQ(lit({-150, 150}), c.topLeft);
  }
}

TEST_F(Rendering, SlicedImageKeepsItsRoundCornersWhenStretched) {
  auto* panel = Box("panel", nullptr, {0, 0}, {1000, 300}, white);
  panel->sprite = Sprite::RoundedRect(100, 100, 45, Color::White());
  panel->type = ImageType::Sliced;
  auto frame = Render();
  // The probe is 6 units in from both edges. With the 45-unit rounding kept, the arc's centre is
  // (-455, 105), about 55 units away, so the probe is outside it.
  EXPECT_TRUE(ColorNear(At(frame, {-494, 144}), blue)) << "outside the rounded corner";
  EXPECT_TRUE(ColorNear(At(frame, {-490, 0}), white)) << "the straight left edge";
  EXPECT_TRUE(ColorNear(At(frame, {0, 140}), white)) << "the straight top edge";
  panel->transform().localRotation = 15;  // turned, its nine parts must still meet without seams
  auto turned = Render();
  // The line runs lengthwise through the middle of the turned panel and crosses the joins between
  // its left, centre and right parts. Steps of one unit are 0.2 pixels, so a gap one pixel wide
  // cannot slip between two probes.
  for (float x = -490; x <= 490; x += 1) {
    Vec2 along{x * std::cos(15 * 3.14159265f / 180), x * std::sin(15 * 3.14159265f / 180)};
    ASSERT_TRUE(ColorNear(At(turned, along), white, 0.05f)) << "at " << x;
  }
  panel->transform().localRotation = 0;
  panel->type = ImageType::Simple;  // stretched, the corner rounding grows tenfold across
  auto stretched = Render();
  EXPECT_TRUE(ColorNear(At(stretched, {-470, 0}), white));
  // The rounding is now 450 units wide and 135 high, so this point, which lies on the straight top
  // edge when sliced, falls outside the corner.
  EXPECT_TRUE(ColorNear(At(stretched, {-400, 140}), blue));
}

// A pill whose rounding takes its whole height (the balance pills' backs) drawn taller than
// its picture: the rows between the two rounded ends must still be filled.
TEST_F(Rendering, SlicedPillDrawnTallerThanItsPictureHasNoGapAcrossItsMiddle) {
  // In each case the radius is at least half the height (32 of 64, 32.5 of 65), so the upper and
  // lower rounding meet or overlap and no straight rows are left between them to stretch.
  for (const auto& [height, radius] : {std::pair{64, 38.f}, {64, 32.f}, {65, 40.f}}) {
    SCOPED_TRACE(testing::Message() << height << " px, radius " << radius);
    auto* pill = Box("pill", nullptr, {0, 0}, {500, 200}, white);
    pill->sprite = Sprite::RoundedRect(128, height, radius, Color::White());
    pill->type = ImageType::Sliced;
    auto frame = Render();
    for (float y = -90; y <= 90; y += 2) ASSERT_TRUE(ColorNear(At(frame, {0, y}), white)) << "at y " << y;
    // A pill left in place would lie under the next one and fill its gap with white.
    GameObject::Destroy(pill->gameObject());
  }
}

TEST_F(Rendering, TextDrawsItsColoursInsideItsAlignment) {
  renderer.backgroundColor = Color::Black();
  auto* label = GameObject::Create("label");
  label->transform().SetSize({1000, 300});
  auto* text = label->AddComponent<Text>();
  text->text = "HHHH<color=#FF0000>HHHH</color>";
  text->fontSize = 120;
  text->alignment = TextAnchor::MiddleLeft;
  auto left = Render();
  Coverage whiteLeft = Find(left, white), redLeft = Find(left, red);
  // An empty Coverage has a meanX of 0, which would pass the "left of" checks below, so the counts
  // are asserted first.
  ASSERT_GT(whiteLeft.count, 50);
  ASSERT_GT(redLeft.count, 50);
  EXPECT_LT(whiteLeft.meanX, redLeft.meanX) << "the coloured run follows the plain one";
  // The box covers columns 8 to 208 around the middle at 108; text that starts at its left edge
  // must have its plain half well left of centre.
  EXPECT_LT(whiteLeft.meanX, 108 - 25);

  text->alignment = TextAnchor::MiddleRight;
  auto right = Render();
  EXPECT_GT(Find(right, red).meanX, redLeft.meanX + 10);
}

// An amount that would overflow its box is set smaller, on one line, just small enough to fit;
// one that fits keeps its size.
TEST_F(Rendering, ATextShrunkToFitStaysOnOneLineInsideItsBox) {
  renderer.backgroundColor = Color::Black();
  auto* label = GameObject::Create("label");
  label->transform().SetSize({500, 300});  // 100 × 60 output pixels at 0.2
  auto* text = label->AddComponent<Text>();
  text->fontSize = 150;
  text->shrinkToFit = true;
  text->text = "$5";
  const Coverage small = Find(Render(), white);
  text->text = "$100,000";
  const Coverage wide = Find(Render(), white);
  const int boxLeft = 108 - 50, boxRight = 108 + 50;
  ASSERT_GT(wide.count, 50);
  EXPECT_GE(wide.left, boxLeft);
  EXPECT_LE(wide.right, boxRight);
  EXPECT_GT(wide.right - wide.left, 80) << "shrunk only as far as the box asks";
  EXPECT_LT(wide.bottom - wide.top, small.bottom - small.top) << "one line, smaller than the short amount";

  text->shrinkToFit = false;
  const Coverage wrapped = Find(Render(), white);
  EXPECT_GT(wrapped.bottom - wrapped.top, small.bottom - small.top) << "without it the amount wraps";
  // The small measurement was taken with shrinkToFit on, so equal extents show that the flag
  // leaves a fitting text alone, neither shrinking nor enlarging it.
  text->text = "$5";
  const Coverage plain = Find(Render(), white);
  EXPECT_EQ(plain.bottom - plain.top, small.bottom - small.top) << "an amount that fits keeps its size";
  EXPECT_EQ(plain.right - plain.left, small.right - small.left);
}

TEST_F(Rendering, ScreenshotWritesAPngOfTheScreenSize) {
  Screen::width = 270;
  Screen::height = 480;
  // At 270 by 480 one unit is 0.25 pixels and there are no bars: the box covers 100 pixels around
  // (135, 240), and (5, 5) is background.
  Box("red", nullptr, {0, 0}, {400, 400}, red);
  std::string path = std::string(PIPMERGE_BINARY_DIR) + "/ui-screenshot-test.png";
  ASSERT_TRUE(renderer.Screenshot(path));
  SurfacePtr loaded{Pixels::ToArgb(IMG_Load(path.c_str())), SDL_FreeSurface};
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->w, 270);
  EXPECT_EQ(loaded->h, 480);
  EXPECT_TRUE(ColorNear(Pixels::Get(loaded.get(), 135, 240), red));
  EXPECT_TRUE(ColorNear(Pixels::Get(loaded.get(), 5, 5), blue));
  // A path that cannot be written must be reported as false, not taken for a saved picture.
  EXPECT_FALSE(renderer.Screenshot(std::string(PIPMERGE_BINARY_DIR) + "/no-such-folder/shot.png"));
}

TEST_F(Rendering, TexturesOfSpritesThatAreGoneAreReleased) {
  auto* a = Box("a", nullptr, {0, 0}, {100, 100}, red);  // drawn scaled
  a->sprite = Sprite::Ellipse(32, 32, Color::White());
  auto* b = Box("b", nullptr, {0, 300}, {100, 100}, red);  // drawn turned
  b->sprite = Sprite::Star(32, Color::White());
  b->transform().localRotation = 30;
  Render();
  EXPECT_EQ(renderer.cachedTextures(), 2u);
  // The new sprites look the same but are new objects, so keeping the old textures would make the
  // count 4.
  a->sprite = Sprite::Ellipse(32, 32, Color::White());
  b->sprite = Sprite::Star(32, Color::White());
  Render();
  EXPECT_EQ(renderer.cachedTextures(), 2u) << "the replaced sprites' textures are gone";
  a->transform().SetSize({120, 120});
  Render();
  EXPECT_EQ(renderer.cachedTextures(), 2u) << "a new size replaces the old scaled copy";
  a->gameObject()->SetActive(false);
  b->gameObject()->SetActive(false);
  // A hidden image still holds its sprite, so the references are dropped as well.
  a->sprite = b->sprite = nullptr;
  Render();
  EXPECT_EQ(renderer.cachedTextures(), 0u);
}

// Opaque pictures drawn upright at full alpha are copied without blending; whatever is not
// both keeps blending, so what lies under it still shows where it should.
TEST_F(Rendering, WhatIsUnderAPictureShowsExactlyWhereThePictureLetsIt) {
  struct Case {
    const char* name;
    std::shared_ptr<Sprite> sprite;
    float alpha, degrees;
    Vec2 probe;    // a reference point to look at
    Color wanted;  // over a red box, on the blue background
  };
  // A radius of 0 leaves no transparent corners, which makes this sprite the opaque one.
  const auto square = Sprite::RoundedRect(64, 64, 0, Color::White());
  const auto disc = Sprite::Ellipse(64, 64, Color::White());
  ASSERT_TRUE(square->opaque());
  ASSERT_FALSE(disc->opaque());
  const std::vector<Case> cases = {
      {"opaque, upright, full alpha", square, 1, 0, {0, 0}, green},
      {"opaque but faded", square, 0.5f, 0, {0, 0}, Color{0.5f, 0.5f, 0, 1}},
      {"a disc's corner", disc, 1, 0, {-180, 180}, red},
      {"a disc's middle", disc, 1, 0, {0, 0}, green},
      {"opaque but turned: outside its corner", square, 1, 45, {-180, 180}, red},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case must start from an empty scene, or an earlier case's picture would lie beneath its
    // own. The sprites survive the reset because the cases hold them.
    Engine::ResetAll();
    Box("under", nullptr, {0, 0}, {600, 600}, red);
    Image* over = Box("over", nullptr, {0, 0}, {400, 400}, Color{0, 1, 0, c.alpha});
    over->sprite = c.sprite;
    over->transform().localRotation = c.degrees;
    auto frame = Render();
    EXPECT_TRUE(ColorNear(At(frame, c.probe), c.wanted, 0.06f));
    EXPECT_TRUE(ColorNear(At(frame, {500, 900}), blue)) << "the background far away";
  }
}
