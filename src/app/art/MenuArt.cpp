/*
 * Adds backdrop, logo and button nodes under a parent the caller passes. The logo places three
 * dice and a title, and its dice take their colours and pip layouts from DiceArt but are assembled
 * from small tinted sprites instead of the painted faces. Siblings are added back to front, so the
 * order of the calls is the order of the layers. A button's action is wrapped with the click sound
 * before it is registered under its handler name.
 */
#include "app/art/MenuArt.h"

#include "app/art/DiceArt.h"
#include "app/art/SoundArt.h"

using engine::Color;
using engine::GameObject;
using engine::Vec2;
namespace c = ui::colors;

namespace {
// Small sprites, the white ones shared by every logo die and tinted per part: cheap enough to
// draw before the first frame, and plain (unsliced) pictures turn without being baked first.
constexpr int kBodySprite = 96;
constexpr float kBodyCorner = kBodySprite * 0.2f;  // the board picture's proportion

// A die of the logo in the board's colours.
void LogoDie(GameObject* parent, int level, Vec2 at, float size, float degrees) {
  GameObject* die = ui::Node(parent, "Die", ui::kCentre, at, {size, size});
  die->transform().localRotation = degrees;
  const DiceArt::Palette& p = DiceArt::Colours(level);
  // DiceArt's offsets are scaled by this, with y turned round because it grows upwards here: the
  // shadow 6 pixels down becomes -6 * unit. A die of 240 has a unit of about 1.43, so its body is
  // about 223 × 217, matching the painted 156 × 152 of 168.
  const float unit = size / DiceArt::kSize;  // the board picture's pixel, for the same proportions
  const Vec2 body{size - 12 * unit, size - 16 * unit};
  const auto plain = ui::Rounded(kBodySprite, kBodySprite, kBodyCorner, Color::White());
  // Equals the painted side, a quarter of the way from the deep tone to black; alpha is left
  // alone.
  Color side = p.deep;
  side.r *= 0.75f, side.g *= 0.75f, side.b *= 0.75f;
  ui::Picture(die, "Shadow", plain, ui::kCentre, {0, -6 * unit}, body, Color(0, 0, 0, 0.28f));
  ui::Picture(die, "Side", plain, ui::kCentre, {0, -3 * unit}, body, side);
  // A two-colour gradient can't come from tinting the shared white sprite, so the face has a
  // sprite for its own level.
  ui::Picture(die, "Face", ui::Gradient(kBodySprite, kBodySprite, p.light, p.deep, kBodyCorner), ui::kCentre,
              {0, 2 * unit}, {body.x, size - 20 * unit});
  ui::Picture(die, "Shine", ui::Rounded(75, 26, 8, Color::White()), ui::kCentre, {0, size * 0.24f},
              {body.x * 0.78f, size * 0.26f}, Color(1, 1, 1, 0.22f));
  // Levels count from zero, so level 2 shows three pips. The last level must not reach Pips, which
  // has layouts for one to six.
  if (level + 1 < DiceArt::kLevels) {
    const auto dot = ui::Rounded(32, 32, 16, Color::White());
    const float step = size * 0.26f, pip = size * 0.17f;
    for (auto [col, row] : DiceArt::Pips(level + 1)) {
      // Row 0 is the top row, hence the minus: on a die of 200 the step is 52, and row 0 lies 52
      // above the face's middle.
      Vec2 centre{(col - 1) * step, 2 * unit - (row - 1) * step};
      ui::Picture(die, "PipShadow", dot, ui::kCentre, {centre.x, centre.y - 2 * unit}, {pip, pip},
                  Color(0, 0, 0, 0.25f));
      ui::Picture(die, "Pip", dot, ui::kCentre, centre, {pip, pip});
    }
    return;
  }
  auto* star = ui::Label(die, "Star", "\u2605", size * 0.72f, ui::kCentre, {0, 6 * unit}, {size, size},
                         Color::White());
  star->outlineColor = Color::Rgb(255, 213, 79);
  star->outlineWidth = size * 0.02f;
  star->shadowColor = Color(0.55f, 0.3f, 0, 0.35f);
  star->shadowOffset = {0, -3 * unit};
}
}  // namespace

namespace menu {

void Backdrop(GameObject* canvas, float lightY, float lightSize, float lightAlpha) {
  ui::Fill(canvas, "Background", ui::Gradient(64, 256, c::kDusk, c::kNight));
  ui::Picture(canvas, "Light", ui::Glow(128, Color(0.75f, 0.55f, 1, lightAlpha)), ui::kCentre, {0, lightY},
              {lightSize, lightSize});
}

GameObject* Logo(GameObject* parent, Vec2 at, float scale) {
  GameObject* logo = ui::Node(parent, "Logo", ui::kCentre, at, {900 * scale, 560 * scale});
  ui::Picture(logo, "Glow", ui::Glow(128, Color(1, 0.85f, 0.4f, 0.55f)), ui::kCentre, {0, 150 * scale},
              {620 * scale, 520 * scale});
  // Measures at scale 1, multiplied by `scale` when drawn; the angle is not, so the logo keeps its
  // shape at any size.
  struct Tilted {
    int level;
    float x, y, size, degrees;
  };
  // Back dice first, the golden one in front.
  const Tilted dice[] = {{2, -170, 120, 200, 16}, {5, 170, 120, 200, -16}, {6, 0, 170, 240, 0}};
  for (const Tilted& d : dice) LogoDie(logo, d.level, {d.x * scale, d.y * scale}, d.size * scale, d.degrees);
  auto* title = ui::Label(logo, "Title", "PIPMERGE", 150 * scale, ui::kCentre, {0, -90 * scale},
                          {900 * scale, 192 * scale}, Color::White());
  title->outlineColor = c::kInk;
  title->outlineWidth = 10 * scale;
  title->shadowColor = Color(0, 0, 0, 0.45f);
  title->shadowOffset = {0, -10 * scale};
  ui::Label(logo, "Tagline", "MERGE  \u2022  CHAIN  \u2022  WIN", 44 * scale, ui::kCentre, {0, -205 * scale},
            {900 * scale, 60 * scale}, c::kGold);
  return logo;
}

engine::Button* StyledButton(GameObject* parent, const std::string& name, const std::string& label,
                             const ButtonStyle& style, Vec2 anchor, Vec2 at, Vec2 size, const std::string& handler,
                             std::function<void()> action) {
  GameObject* root = ui::Node(parent, name, anchor, at, size);
  // Two corners plus 8 pixels of middle for slicing to stretch: a radius of 70 gives 148.
  const int sprite = static_cast<int>(style.radius * 2 + 8);
  // A style with a fully transparent edge, such as kPillStyle, gets no edge picture.
  if (style.edge.a > 0)
    ui::Picture(root, "Edge", ui::Rounded(sprite, sprite, style.radius, style.edge), ui::kCentre, {0, -12}, size)
        ->type = engine::ImageType::Sliced;
  auto* face = ui::Fill(root, "Face", ui::Gradient(sprite, sprite, style.top, style.bottom, style.radius));
  face->type = engine::ImageType::Sliced;
  face->raycastTarget = true;
  ui::Picture(root, "Shine", ui::Rounded(sprite, sprite, style.radius * 0.8f, Color(1, 1, 1, 0.18f)), ui::kTop,
              {0, -size.y * 0.08f}, {size.x * 0.86f, size.y * 0.34f})
      ->type = engine::ImageType::Sliced;
  auto* text = ui::Label(root, "Label", label, style.fontSize, ui::kCentre, {0, 4}, size, Color::White());
  text->outlineColor = Color(0, 0, 0, 0.28f);
  text->outlineWidth = style.fontSize * 0.06f;
  // The button sits on the face, not on the root, so the returned button's gameObject() is "Face";
  // moving or hiding the whole button takes its parent.
  auto* button = face->gameObject()->AddComponent<engine::Button>();
  button->AddListener(handler, SoundArt::WithClick(std::move(action)));
  return button;
}

}  // namespace menu
