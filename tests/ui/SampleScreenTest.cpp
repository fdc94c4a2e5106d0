/*
 * Builds a whole home screen from the UI's pieces, saves it as a PNG and checks a few of its
 * pixels. The helpers Label and Panel place text and sliced images from the centre of their
 * parent, so positions on the card or a button are relative to that piece. The screen size set at
 * the start decides both the size of the screenshot and how the probes turn reference points into
 * pixels, so it must not change in between.
 */
#include <SDL_image.h>

#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"

using namespace engine;
using namespace uitest;

namespace {
class SampleScreen : public RenderFixture {
 protected:
  // Anchored at the parent's middle, so the position is the offset between the two centres.
  Text* Label(GameObject* parent, const std::string& text, Vec2 position, Vec2 size, float fontSize, Color color) {
    auto* o = GameObject::Create("label", parent);
    o->transform().Place({0.5f, 0.5f}, position, size);
    auto* t = o->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    return t;
  }
  // Sliced, so the sprite's rounded corners keep their size whatever size the panel is given.
  Image* Panel(GameObject* parent, Vec2 position, Vec2 size, const std::shared_ptr<Sprite>& sprite, Color color) {
    Image* image = Box("panel", parent, position, size, color);
    image->sprite = sprite;
    image->type = ImageType::Sliced;
    return image;
  }
};
}  // namespace

// A home screen made of every kind of piece, written as a PNG beside the build for a look.
TEST_F(SampleScreen, RendersAHomeScreenWithPanelsTextAndAButton) {
  // Half the 1080 × 1920 reference size, so one pixel covers two units and there are no bars.
  Screen::width = 540;
  Screen::height = 960;
  auto* root = GameObject::Create("Canvas");
  root->transform().Stretch();
  Image* bg = Box("background", root, {0, 0}, {1080, 1920}, white);
  // Eight pixels of width are enough, because the colour changes only from row to row.
  bg->sprite = Sprite::VerticalGradient(8, 256, Color::Rgb(92, 62, 190), Color::Rgb(38, 24, 92));

  Text* title = Label(root, "Pipmerge", {0, 700}, {1000, 200}, 130, white);
  title->bold = true;
  title->outlineColor = Color::Rgb(60, 20, 120);
  title->outlineWidth = 8;
  title->shadowColor = Color{0, 0, 0, 0.45f};
  title->shadowOffset = {0, -10};

  Image* glow = Box("glow", root, {0, 330}, {560, 560}, Color::Rgb(255, 220, 120, 200));
  glow->sprite = Sprite::Glow(256, Color::White());
  Image* star = Box("star", root, {0, 330}, {260, 260}, Color::Rgb(255, 206, 60));
  star->sprite = Sprite::Star(256, Color::White());
  Image* badge = Box("badge", root, {150, 450}, {150, 70}, Color::Rgb(240, 60, 90));
  badge->sprite = Sprite::RoundedRect(64, 64, 24, Color::White());
  badge->type = ImageType::Sliced;
  // Positive angles turn counter-clockwise, so this tilts the badge clockwise, and its label turns
  // with it as a child.
  badge->transform().localRotation = -20;
  Label(badge->gameObject(), "NEW", {0, 0}, {150, 70}, 34, white)->bold = true;

  auto panelSprite = Sprite::RoundedRect(96, 96, 36, Color::White(), 6, Color::Rgb(255, 255, 255, 90));
  Image* card = Panel(root, {0, -180}, {900, 560}, panelSprite, Color::Rgb(30, 18, 70, 235));
  Text* best = Label(card->gameObject(), "Best score <color=#FFD23C>12 480</color>", {0, 190}, {820, 90}, 56, white);
  best->bold = true;
  Label(card->gameObject(), "Merge three equal dice to raise them one level. Golden dice clear the block around them!",
        {0, 60}, {780, 160}, 38, Color::Rgb(220, 214, 255));
  Panel(card->gameObject(), {-60, -70}, {640, 54}, Sprite::RoundedRect(64, 64, 27, Color::White()),
        Color::Rgb(15, 8, 40));
  // Covers 65% of the 640-unit track and shares its left end. The track starts at -60 - 320 =
  // -380; the fill is 416 wide and centred at -60 - 112 = -172, so it starts at -172 - 208 = -380
  // too. A new share needs both factors changed: the width is 640 × share and the shift 320 × (1 -
  // share).
  Image* fill = Panel(card->gameObject(), {-60 - 320 * 0.35f, -70}, {640 * 0.65f, 54},
                      Sprite::VerticalGradient(64, 64, Color::Rgb(140, 255, 150), Color::Rgb(30, 170, 80), 27), white);
  fill->gameObject()->SetName("fill");
  Image* timer = Box("timer", card->gameObject(), {340, -70}, {110, 110}, Color::Rgb(255, 206, 60));
  timer->sprite = Sprite::Ellipse(128, 128, Color::White());
  timer->type = ImageType::Filled;
  timer->fillMethod = FillMethod::Radial360;
  timer->fillOrigin = FillOrigin::Top;
  // 0.7 of a full turn is 252 degrees, counted from the top.
  timer->fillAmount = 0.7f;
  Image* field = Panel(card->gameObject(), {0, -190}, {780, 100}, Sprite::RoundedRect(64, 64, 20, Color::White(), 3,
                                                                                       Color::Rgb(120, 100, 220)),
                       Color::Rgb(250, 248, 255));
  auto* input = field->gameObject()->AddComponent<TextInput>();
  Text* hint = Label(field->gameObject(), "PayPal email", {0, 0}, {720, 100}, 40, Color::Rgb(150, 140, 180));
  hint->alignment = TextAnchor::MiddleLeft;
  input->placeholder = hint->handleAs<Text>();

  Image* play = Panel(root, {0, -640}, {560, 170},
                      Sprite::VerticalGradient(96, 96, Color::Rgb(120, 235, 110), Color::Rgb(34, 160, 60), 40),
                      white);
  auto* button = play->gameObject()->AddComponent<Button>();
  // The listener does nothing, since the test draws the button but doesn't press it.
  button->AddListener("HomeScene.OnPlay", [] {});
  Text* label = Label(play->gameObject(), "PLAY", {0, 6}, {560, 170}, 84, white);
  label->bold = true;
  label->outlineColor = Color::Rgb(20, 110, 40);
  label->outlineWidth = 6;
  auto* faded = GameObject::Create("faded", root);
  // Stretched over the root, so the version label's position counts from the screen's centre and
  // lands near the bottom right corner.
  faded->transform().Stretch();
  faded->AddComponent<CanvasGroup>()->alpha = 0.5f;
  Label(faded, "v1.0", {470, -920}, {140, 60}, 30, white);

  std::string path = std::string(PIPMERGE_BINARY_DIR) + "/ui-sample.png";
  ASSERT_TRUE(renderer.Screenshot(path));
  // Read back from the file, so the checks cover the saved picture.
  SurfacePtr shot{Pixels::ToArgb(IMG_Load(path.c_str())), SDL_FreeSurface};
  ASSERT_TRUE(shot);
  // Turns a reference point into a pixel of the shot: (0, 330) becomes x 540 / 2 = 270 and y 480 -
  // 330 / 2 = 315.
  auto at = [&](Vec2 ref) {
    Vec2 d = Screen::ReferenceToDevice(ref);
    return Pixels::Get(shot.get(), static_cast<int>(d.x), static_cast<int>(d.y));
  };
  // The button spans y -725 to -555, so this point is near its bottom, where the gradient has
  // almost reached its lower colour.
  EXPECT_TRUE(ColorNear(at({-200, -700}), Color::Rgb(34, 160, 60), 0.12f)) << "the button's lower half";
  // Five units in from both edges is outside the corner of radius 40: about 49 from its centre.
  // The second point lies on the background between card and button, and the margin allows for the
  // gradient between the two heights.
  EXPECT_TRUE(ColorNear(at({-275, -560}), at({-300, -500}), 0.05f)) << "outside the button's rounded corner";
  EXPECT_TRUE(ColorNear(at({0, 330}), Color::Rgb(255, 206, 60), 0.05f)) << "the star's centre";
  // The field's centre is at -180 - 190 = -370. The hint is aligned left, so this point to the
  // right shows the bare field.
  EXPECT_TRUE(ColorNear(at({200, -370}), Color::Rgb(250, 248, 255), 0.02f)) << "the empty field";
}
