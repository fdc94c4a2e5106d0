/*
 * Builds popups as trees of UI nodes out of stretched rounded sprites, gradients and labels. Frame
 * comes first: it fills the popup's Root, Background and Panel and returns the card, the parent
 * for the content placed afterwards. Buttons and switches pass their action through
 * SoundArt::WithClick, so the click sound precedes it. Several builders hand back the label, image
 * or input the popup changes later, with a starting text or picture already in place. The two
 * switch pictures are the only state kept here between calls.
 */
#include "app/art/PopupArt.h"

#include <SDL.h>

#include "app/art/RewardArt.h"
#include "app/art/SoundArt.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/render/Pixels.h"
#include "shell/Sounds.h"

using shell::Popups;

namespace PopupArt {

namespace c = ui::colors;
using engine::ImageType;

namespace {
constexpr Color kCardTop = Color::Rgb(255, 252, 244);
constexpr Color kCardBottom = Color::Rgb(238, 228, 255);
constexpr Color kRibbonTop = Color::Rgb(255, 196, 70);
constexpr Color kRibbonBottom = Color::Rgb(245, 124, 30);

// Hands the same image back so that creation and slicing fit in one expression. Slicing lets a 128
// pixel square cover a 520 by 150 button without stretching its round corners.
engine::Image* Sliced(engine::Image* image) {
  image->type = ImageType::Sliced;
  return image;
}

// A button with a darker lip under it, so it reads as raised.
engine::Button* RaisedButton(GameObject* parent, const std::string& name, Vec2 position, Vec2 size, float radius,
                             Color top, Color bottom, const std::string& handler, std::function<void()> action) {
  GameObject* node = ui::Node(parent, name, ui::kCentre, position, size);
  Sliced(ui::Picture(node, "Lip", ui::Rounded(128, 128, radius, Color(0, 0, 0, 0.28f)), ui::kCentre, {0, -10}, size));
  auto* face = node->AddComponent<engine::Image>();
  face->sprite = ui::Gradient(128, 128, top, bottom, radius);
  face->type = ImageType::Sliced;
  // The highlight is inset 18 on either side and covers the upper 38 percent: 484 by 57 on a 520
  // by 150 button.
  Sliced(ui::Picture(node, "Shine", ui::Rounded(128, 64, radius * 0.6f, Color(1, 1, 1, 0.22f)), ui::kTop,
                     {0, -8}, {size.x - 36, size.y * 0.38f}));
  auto* button = node->AddComponent<engine::Button>();
  // WithClick accepts an empty action, so a button without one still makes its sound.
  button->AddListener(handler, SoundArt::WithClick(std::move(action)));
  return button;
}
}  // namespace

// Call this once per popup, before anything is placed: the other builders need the card it
// returns. The root gets its canvas group here, and the caption comes back too so that a popup can
// change its title.
Framed Frame(GameObject* root, Popups* popup, Vec2 size, const std::string& title) {
  root->transform().Stretch();
  popup->Root = root->AddComponent<engine::CanvasGroup>();
  auto* shade = ui::Fill(root, "Background", nullptr, Color(0.04f, 0.02f, 0.12f, 0.74f));
  shade->raycastTarget = true;  // nothing under an open popup takes input
  popup->Background = shade->gameObject();

  // The panel is a sibling of the backdrop, not its child, so moving or scaling the panel leaves
  // the backdrop filling the root.
  GameObject* panel = ui::Node(root, "Panel", ui::kCentre, {0, 0}, size);
  popup->Panel = panel->AddComponent<engine::CanvasGroup>();
  // Same size as the border but 18 lower, so only a strip along the bottom shows once the border
  // covers the rest.
  Sliced(ui::Picture(panel, "Shadow", ui::Rounded(256, 256, 70, Color(0, 0, 0, 0.35f)), ui::kCentre, {0, -18},
                     size));
  ui::Fill(panel, "Border", ui::Rounded(256, 256, 70, c::kGold))->type = ImageType::Sliced;
  // The card is 20 smaller than the panel in both directions, which leaves 10 of the gold border
  // visible all round. A 900 by 1120 popup therefore has an 880 by 1100 card, and content must be
  // laid out against that smaller size.
  GameObject* card = ui::Node(panel, "Card", ui::kCentre, {0, 0}, {size.x - 20, size.y - 20});
  ui::Fill(card, "Face", ui::Gradient(256, 256, kCardTop, kCardBottom, 62))->type = ImageType::Sliced;

  // Hung on the panel rather than the card, and lifted 56 from the top anchor so that it straddles
  // the panel's upper edge.
  GameObject* ribbon = ui::Node(panel, "Ribbon", ui::kTop, {0, 56}, {size.x * 0.78f, 132});
  Sliced(ui::Picture(ribbon, "Lip", ui::Rounded(128, 128, 46, Color::Rgb(176, 72, 20)), ui::kCentre, {0, -10},
                     {size.x * 0.78f, 132}));
  ui::Fill(ribbon, "Face", ui::Gradient(128, 128, kRibbonTop, kRibbonBottom, 46))->type = ImageType::Sliced;
  auto* caption = ui::Label(ribbon, "Title", title, 70, ui::kCentre, {0, 4}, {size.x * 0.74f, 120});
  caption->outlineColor = Color::Rgb(150, 60, 10);
  caption->outlineWidth = 5;
  return {card, caption};
}

engine::Button* BigButton(GameObject* parent, const std::string& name, const std::string& label,
                          const std::string& handler, std::function<void()> action, Vec2 position, Vec2 size,
                          Color top, Color bottom) {
  // The action is moved on here, so it must not be used again below this call.
  engine::Button* button = RaisedButton(parent, name, position, size, 56, top, bottom, handler, std::move(action));
  auto* text = ui::Label(button->gameObject(), "Label", label, 62, ui::kCentre, {0, 2}, {size.x - 40, size.y});
  text->outlineColor = Color(0, 0, 0, 0.3f);
  text->outlineWidth = 4;
  return button;
}

engine::Button* CloseButton(GameObject* card, const std::string& handler, std::function<void()> action) {
  // Measured from the card's centre: an 880 by 1100 card gives {416, 526}. Half the button's 120
  // is 60, so it reaches 36 past the card on both sides of the corner. The radius of 60 is what
  // makes the button round.
  Vec2 corner = card->transform().size() * 0.5f - Vec2{24, 24};
  engine::Button* button =
      RaisedButton(card, "Close", corner, {120, 120}, 60, kRedTop, kRedBottom, handler, std::move(action));
  auto* cross = ui::Label(button->gameObject(), "Cross", "\u2715", 64, ui::kCentre, {0, 2}, {110, 110});
  cross->outlineColor = Color(0, 0, 0, 0.25f);
  cross->outlineWidth = 3;
  return button;
}

// Keeps one sprite per state for the rest of the run, shared by every row, so drawing into one
// would change all switches showing it.
std::shared_ptr<engine::Sprite> SwitchSprite(bool on) {
  static std::shared_ptr<engine::Sprite> pictures[2];
  auto& slot = pictures[on ? 1 : 0];
  if (slot) return slot;
  constexpr int w = 184, h = 96;
  // Painted when first drawn, like the made sprites: the settings popup is built with every play
  // scene, shown or not.
  slot = std::make_shared<engine::Sprite>(w, h, [on] {
    // This runs after SwitchSprite has returned, so `on` is captured by value; w and h are
    // compile-time constants and need no capture.
    constexpr int knob = 80;
    SDL_Surface* surface = engine::Pixels::NewSurface(w, h);
    auto track = engine::Sprite::RoundedRect(w, h, h / 2.f, on ? Color::Rgb(76, 190, 80) : Color::Rgb(176, 168, 196),
                                             4, on ? Color::Rgb(40, 130, 50) : Color::Rgb(130, 122, 150));
    engine::Pixels::BlendOver(surface, track->surface(), 0, 0);
    auto shadow = engine::Sprite::Ellipse(knob, knob, Color(0, 0, 0, 0.25f));
    auto face = engine::Sprite::Ellipse(knob, knob, Color::White());
    // The knob keeps 8 pixels from either end: off starts at 8, on at 184 - 80 - 8 = 96. Its
    // shadow is drawn first and 4 pixels lower, so it peeps out underneath.
    int x = on ? w - knob - 8 : 8;
    engine::Pixels::BlendOver(surface, shadow->surface(), x, 12);
    engine::Pixels::BlendOver(surface, face->surface(), x, 8);
    return surface;
  });
  return slot;
}

// The row starts with the on picture whatever the setting is. A press only runs the action, so the
// caller must put SwitchSprite's other picture into the returned image, both at the start and
// after a change.
engine::Image* ToggleRow(GameObject* card, const std::string& name, const std::string& glyph,
                         const std::string& caption, float y, const std::string& handler,
                         std::function<void()> action) {
  float width = card->transform().size().x - 120;
  GameObject* row = ui::Node(card, name, ui::kCentre, {0, y}, {width, 130});
  ui::Fill(row, "Back", ui::Rounded(128, 128, 40, Color(0.42f, 0.3f, 0.75f, 0.12f)))->type = ImageType::Sliced;
  ui::Label(row, "Glyph", glyph, 64, {0, 0.5f}, {30, 0}, {90, 110}, c::kDusk);
  // The caption gives up 360 of the row: 130 for the glyph and 230 for the switch with its
  // margins. An 880 wide card gives a 760 wide row and a 400 wide caption.
  auto* text = ui::Label(row, "Caption", caption, 54, {0, 0.5f}, {130, 0}, {width - 360, 110}, c::kInk);
  text->alignment = engine::TextAnchor::MiddleLeft;
  GameObject* toggle = ui::Node(row, "Switch", {1, 0.5f}, {-24, 0}, {184, 96});
  auto* image = toggle->AddComponent<engine::Image>();
  image->sprite = SwitchSprite(true);
  // The listener sits on the switch node alone; the row, glyph and caption have none.
  toggle->AddComponent<engine::Button>()->AddListener(handler, SoundArt::WithClick(std::move(action)));
  return image;
}

engine::TextInput* Field(GameObject* parent, const std::string& name, const std::string& fieldName,
                         const std::string& hint, Vec2 position, Vec2 size) {
  GameObject* node = ui::Node(parent, name, ui::kCentre, position, size);
  // Lies 4 higher than the opaque white back that covers it, so a thin dark rim shows at the top
  // and the field looks sunken.
  Sliced(ui::Picture(node, "Inset", ui::Rounded(128, 128, 36, Color(0.3f, 0.2f, 0.6f, 0.25f)), ui::kCentre, {0, 4},
                     size));
  ui::Fill(node, "Back", ui::Rounded(128, 128, 36, Color::White(), 4, c::kCellEdge))->type = ImageType::Sliced;
  auto* input = node->AddComponent<engine::TextInput>();
  input->fieldName = fieldName;
  auto* text = ui::Label(node, "Text", "", 48, ui::kCentre, {0, 0}, {size.x - 60, size.y}, c::kInk, false);
  text->alignment = engine::TextAnchor::MiddleLeft;
  text->wordWrap = false;
  // The input works through these two labels. They share one box, 30 in from either side, so the
  // hint stands where the typed text will appear.
  input->textComponent = text->handleAs<engine::Text>();
  auto* placeholder = ui::Label(node, "Hint", hint, 44, ui::kCentre, {0, 0}, {size.x - 60, size.y},
                                Color::Rgb(160, 150, 190), false);
  placeholder->alignment = engine::TextAnchor::MiddleLeft;
  input->placeholder = placeholder->handleAs<engine::Text>();
  return input;
}

GameObject* CoinIcon(GameObject* parent, const std::string& name, Vec2 position, float size) {
  GameObject* node = ui::Node(parent, name, ui::kCentre, position, {size, size});
  ui::Fill(node, "Coin", RewardArt::Coin());
  // Font, offset and outline all scale with the coin, so the sign keeps its proportions: a 96 coin
  // gets a font of about 54 and an outline of about 2.9.
  auto* dollar = ui::Label(node, "Dollar", "$", size * 0.56f, ui::kCentre, {0, size * 0.02f}, {size, size});
  dollar->outlineColor = Color::Rgb(30, 110, 40);
  dollar->outlineWidth = size * 0.03f;
  return node;
}

GameObject* GemIcon(GameObject* parent, const std::string& name, Vec2 position, float size) {
  GameObject* node = ui::Node(parent, name, ui::kCentre, position, {size, size});
  ui::Fill(node, "Gem", RewardArt::Gem());
  return node;
}

engine::Text* AmountPill(GameObject* parent, const std::string& name, Vec2 position, float width, bool gem) {
  GameObject* pill = ui::Node(parent, name, ui::kCentre, position, {width, 110});
  ui::Fill(pill, "Back", ui::Rounded(128, 110, 55, c::kPanel, 5, c::kCellEdge))->type = ImageType::Sliced;
  // Centres the icon 50 in from the left end. At a width of 400 that is -150, so a 100 wide gem
  // spans -200 to -100; the value's box, 280 wide and centred at 40, begins at -100 and stops 20
  // short of the right end.
  const Vec2 icon{-width * 0.5f + 50, 0};
  if (gem)
    GemIcon(pill, "Gem", icon, 100);
  else
    CoinIcon(pill, "Coin", icon, 96);
  auto* value = ui::Label(pill, "Value", "0", 60, ui::kCentre, {40, 2}, {width - 120, 100});
  // A long amount gets smaller instead of running over the icon.
  value->shrinkToFit = true;
  value->outlineColor = Color(0, 0, 0, 0.3f);
  value->outlineWidth = 3;
  return value;
}

void Prize(GameObject* card, Vec2 position, float size) {
  // The glow must be added before the coin to lie behind it.
  ui::Picture(card, "Glow", ui::Glow(256, Color(1, 0.86f, 0.3f, 0.9f)), ui::kCentre, position,
              {size * 2.2f, size * 2.2f});
  CoinIcon(card, "Coin", position, size);
}

engine::Text* ClockPill(GameObject* card, float y) {
  GameObject* clock = ui::Node(card, "Process", ui::kCentre, {0, y}, {600, 110});
  ui::Fill(clock, "Back", ui::Rounded(128, 110, 55, c::kPanel))->type = ImageType::Sliced;
  // The time is only a starting text; CountdownFoot stores this label in the popup's processTxt.
  return ui::Label(clock, "Time", "72 : 00 : 00", 66, ui::kCentre, {0, 2}, {580, 100}, c::kGold);
}

GameObject* CongratsCard(GameObject* root, Popups* popup, float prizeY, float prizeSize) {
  // The size is fixed because CountdownFoot puts its 150 high OK button at -360, covering -435 to
  // -285 on a card that ends at -550. Other content has to stay above -285.
  GameObject* card = Frame(root, popup, {900, 1120}, "CONGRATS!").card;
  Prize(card, {0, prizeY}, prizeSize);
  return card;
}

engine::TextInput* AddressField(GameObject* card, const std::string& caption, const std::string& fieldName, float y) {
  // The field's top edge is at y + 60 and the 60 high caption starts at y + 75, leaving a gap of
  // 15.
  Ink(card, "Caption", caption, 42, {0, y + 105}, {760, 60})->bold = false;
  return Field(card, "Email", fieldName, "name@example.com", {0, y}, {760, 120});
}

engine::Text* Ink(GameObject* parent, const std::string& name, const std::string& text, float size, Vec2 position,
                  Vec2 box) {
  return ui::Label(parent, name, text, size, ui::kCentre, position, box, c::kInk);
}

}  // namespace PopupArt
