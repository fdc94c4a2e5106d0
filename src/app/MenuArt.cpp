/*
 * Builds the menus' logo and their styled buttons from layered UI nodes. Each function makes one
 * root node and adds its layers from back to front, so the order of the calls decides what covers
 * what.
 */
#include "app/MenuArt.h"

#include "app/DiceArt.h"

using engine::Color;
using engine::GameObject;
using engine::Vec2;
namespace c = ui::colors;

namespace menu {

// Positions, sizes and line widths are all multiplied by `scale`, which keeps the proportions: at
// 0.5 the box of 900 by 560 becomes 450 by 280.
GameObject* Logo(GameObject* parent, Vec2 at, float scale) {
  GameObject* logo = ui::Node(parent, "Logo", ui::kCentre, at, {900 * scale, 560 * scale});
  ui::Picture(logo, "Glow", engine::Sprite::Glow(256, Color(1, 0.85f, 0.4f, 0.55f)), ui::kCentre, {0, 150 * scale},
              {620 * scale, 520 * scale});
  struct Tilted {
    int level;
    float x, y, size, degrees;
  };
  // Back dice first, the golden one in front.
  const Tilted dice[] = {{2, -170, 120, 200, 16}, {5, 170, 120, 200, -16}, {6, 0, 170, 240, 0}};
  // The level is used directly as the index, so Faces() needs an entry at 6 for the golden die.
  const auto& faces = DiceArt::Faces();
  for (const Tilted& d : dice) {
    float size = d.size * scale;
    // The shadow has its die's size and tilt and sits 12 units lower before scaling: at scale 0.5
    // the golden die is at y 85 and its shadow at 79.
    ui::Picture(logo, "DieShadow", ui::Rounded(128, 128, 30, Color(0, 0, 0, 0.28f)), ui::kCentre,
                {d.x * scale, (d.y - 12) * scale}, {size, size})
        ->transform().localRotation = d.degrees;
    ui::Picture(logo, "Die", faces[d.level], ui::kCentre, {d.x * scale, d.y * scale}, {size, size})
        ->transform().localRotation = d.degrees;
  }
  auto* title = ui::Label(logo, "Title", "PIPMERGE", 150 * scale, ui::kCentre, {0, -90 * scale},
                          {900 * scale, 180 * scale}, Color::White());
  title->outlineColor = c::kInk;
  title->outlineWidth = 10 * scale;
  title->shadowColor = Color(0, 0, 0, 0.45f);
  title->shadowOffset = {0, -10 * scale};
  ui::Label(logo, "Tagline", "MERGE  \u2022  CHAIN  \u2022  WIN", 44 * scale, ui::kCentre, {0, -205 * scale},
            {900 * scale, 60 * scale}, c::kGold);
  return logo;
}

// The returned Button sits on the Face layer, not on the root that carries `name`, so moving or
// hiding the whole button has to go through the root.
engine::Button* StyledButton(GameObject* parent, const std::string& name, const std::string& label,
                             const ButtonStyle& style, Vec2 anchor, Vec2 at, Vec2 size, const std::string& handler,
                             std::function<void()> action) {
  GameObject* root = ui::Node(parent, name, anchor, at, size);
  // Room for two corners and 8 pixels between them to stretch, so slicing keeps the corners round
  // at any button size. A radius of 40 gives 88.
  const int sprite = static_cast<int>(style.radius * 2 + 8);
  // A fully transparent edge gets no layer. Otherwise it has the face's size and shows as a rim
  // below it.
  if (style.edge.a > 0)
    ui::Picture(root, "Edge", ui::Rounded(sprite, sprite, style.radius, style.edge), ui::kCentre, {0, -12}, size)
        ->type = engine::ImageType::Sliced;
  auto* face = ui::Fill(root, "Face", ui::Gradient(sprite, sprite, style.top, style.bottom, style.radius));
  face->type = engine::ImageType::Sliced;
  face->raycastTarget = true;
  // For a button of 500 by 100 the shine is 430 by 34, placed 8 below the top.
  ui::Picture(root, "Shine", ui::Rounded(sprite, sprite, style.radius * 0.8f, Color(1, 1, 1, 0.18f)), ui::kTop,
              {0, -size.y * 0.08f}, {size.x * 0.86f, size.y * 0.34f})
      ->type = engine::ImageType::Sliced;
  auto* text = ui::Label(root, "Label", label, style.fontSize, ui::kCentre, {0, 4}, size, Color::White());
  text->outlineColor = Color(0, 0, 0, 0.28f);
  text->outlineWidth = style.fontSize * 0.06f;
  auto* button = face->gameObject()->AddComponent<engine::Button>();
  button->AddListener(handler, std::move(action));
  return button;
}

}  // namespace menu
