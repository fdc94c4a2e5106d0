#include "app/scenes/PlayHud.h"

#include <memory>
#include <string>

#include "app/art/RewardArt.h"
#include "app/art/UiKit.h"
#include "app/scenes/Wobble.h"
#include "economy/Gems.h"
#include "economy/Paypals.h"
#include "engine/ui/Button.h"
#include "puzzle/ProgressBars.h"
#include "shell/PlayScene.h"

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using shell::PlayScene;
using economy::Gems;
using economy::Paypals;
using puzzle::ProgressBars;
namespace c = ui::colors;

namespace {
constexpr float kTrackWidth = 760, kTrackHeight = 54;
constexpr Vec2 kPillSize{250, 84};
// The gem meter above the cash meter, both buttons, apart enough to be touched one at a time.
constexpr float kPillsTop = 10, kPillsGap = 12;
constexpr float kPillTrackWidth = 150;
constexpr Vec2 kTopRight{1, 1};
constexpr Vec2 kLeft{0, 0.5f};
constexpr Vec2 kLabelAt{32, 8};  // the amount's place in a meter; its children are placed from there
// Measured from the pill's middle: -250 / 2 + 40 = -85. A child of the label has to subtract
// kLabelAt first: {-85, 0} - {32, 8} = {-117, -8}.
constexpr Vec2 kIconAt{-kPillSize.x / 2 + 40, 0};

engine::Image* Sliced(engine::Image* image) {
  image->type = engine::ImageType::Sliced;
  return image;
}

// A bar that grows from its left edge: `width` 0 shows nothing.
engine::Image* FillBar(GameObject* track, float height, Color tint) {
  auto* fill = Sliced(ui::Picture(track, "Fill", ui::Gradient(64, 64, Color::White(), Color::Rgb(200, 200, 210),
                                                                  height / 2),
                                  kLeft, {0, 0}, {0, height}, tint));
  GameObject* shine = ui::Node(fill->gameObject(), "Shine");
  // Anchored to a band from 58% to 86% of the fill's height and to its full width, so the gloss
  // follows the fill as it grows. The negative sizeDelta keeps it short of the rounded ends, by 54
  // * 0.6 = 32.4 units in the gift bar.
  auto& t = shine->transform();
  t.anchorMin = {0, 0.58f};
  t.anchorMax = {1, 0.86f};
  t.sizeDelta = {-height * 0.6f, 0};
  t.anchoredPosition = {0, 0};
  auto* gloss = shine->AddComponent<engine::Image>();
  gloss->sprite = ui::Rounded(64, 16, 8, Color(1, 1, 1, 0.35f));
  gloss->type = engine::ImageType::Sliced;
  gloss->raycastTarget = false;
  return fill;
}

GameObject* Track(GameObject* parent, Vec2 position, float width, float height) {
  GameObject* track = ui::Node(parent, "Track", ui::kCentre, position, {width, height});
  Sliced(ui::Fill(track, "Groove", ui::Rounded(64, 32, 16, Color(0.08f, 0.03f, 0.2f, 0.65f))));
  return track;
}

ProgressBars* BuildGiftBar(GameObject* canvas) {
  const Vec2 size{kTrackWidth + 28, kTrackHeight + 28};
  GameObject* root = ui::Node(canvas, "Gift Bar", ui::kCentre, {-60, PlayHud::kGiftBarY}, size);
  Sliced(ui::Fill(root, "Back", ui::Rounded(128, 64, 40, Color(0, 0, 0, 0.26f), 3, Color(1, 1, 1, 0.16f))));
  GameObject* track = Track(root, {0, 0}, kTrackWidth, kTrackHeight);
  auto* bar = root->AddComponent<ProgressBars>();
  engine::Image* fill = FillBar(track, kTrackHeight, bar->colorBlue);
  // The marks where a gift is offered.
  for (int mark : {25, 50, 75})
    ui::Picture(track, "Mark" + std::to_string(mark), engine::Sprite::Ellipse(24, 24, Color(1, 1, 1, 0.55f)),
                ui::kCentre, {kTrackWidth * (mark / 100.f - 0.5f), 0}, {16, 16});
  // Has to equal the track's width, since the marks are laid out on the same scale: mark 25 sits
  // at 760 * (0.25 - 0.5) = -190 from the middle, a quarter of the way along.
  bar->MAX_WIDTH = kTrackWidth;
  bar->progressImg = fill->gameObject();
  bar->progressComponents = {fill};
  bar->sprGift = bar->sprGiftVideo = RewardArt::Gift();

  auto* gift = ui::Picture(root, "Gift", bar->sprGift, ui::kCentre, {size.x / 2 + 36, -6}, {128, 128});
  // The picture is the button's touch surface. The listener keeps a plain pointer to the bar,
  // whose object is the gift's own parent.
  gift->raycastTarget = true;
  gift->gameObject()->AddComponent<engine::Button>()->AddListener("ProgressBars.OnClickGift",
                                                                  [bar] { bar->OnClickGift(); });
  auto* wobble = gift->gameObject()->AddComponent<Wobble>();
  wobble->SetEnabled(false);
  bar->giftImg = gift;
  bar->giftAnimator = wobble;

  GameObject* tooltip = ui::Node(root, "Tooltip", ui::kCentre, {size.x / 2 - 170, 0}, {250, 70});
  Sliced(ui::Fill(tooltip, "Back", ui::Rounded(64, 64, 30, Color::White(), 3, c::kGold)));
  ui::Label(tooltip, "Text", "TAP ME!", 40, ui::kCentre, {0, 0}, {240, 64}, c::kInk);
  tooltip->SetActive(false);
  bar->tooltip = tooltip;
  return bar;
}

struct Pill {
  GameObject* root;
  engine::Image* back;
  engine::Text* value;
  engine::Image* fill;
};

// A meter at the top right: an icon, the amount and a small fill bar under it. Everything but
// the background hangs under the amount's label, so switching the label off hides it all.
Pill BuildPill(GameObject* canvas, const std::string& name, float top, std::shared_ptr<engine::Sprite> icon,
               Color fillTint) {
  GameObject* root = ui::Node(canvas, name, kTopRight, {-22, -top}, kPillSize);
  auto* back = Sliced(ui::Fill(root, "Back", ui::Rounded(128, 64, 38, Color(0, 0, 0, 0.26f), 3, Color(1, 1, 1, 0.16f))));
  back->raycastTarget = true;
  auto* value = ui::Label(root, "Value", "0", 50, ui::kCentre, kLabelAt, {170, 64});
  value->shrinkToFit = true;
  value->outlineColor = Color(0, 0, 0, 0.3f);
  value->outlineWidth = 3;
  ui::Picture(value->gameObject(), "Icon", std::move(icon), ui::kCentre, kIconAt - kLabelAt,
              {90, 90});
  GameObject* track = Track(value->gameObject(), Vec2{10, -kPillSize.y / 2 + 14} - kLabelAt, kPillTrackWidth, 12);
  return {root, back, value, FillBar(track, 12, fillTint)};
}

Gems* BuildGemMeter(GameObject* canvas) {
  Pill pill = BuildPill(canvas, "Gem", kPillsTop, RewardArt::Gem(), Color::Rgb(77, 208, 225));
  auto* gems = pill.root->AddComponent<Gems>();
  gems->valueTxt = pill.value;
  gems->progressImg = pill.fill->gameObject();
  gems->MAX_WIDTH = kPillTrackWidth;
  gems->part = "Prefabs/Effects/Small Stars";
  pill.root->AddComponent<engine::Button>()->AddListener("Gems.showGemExchange", [gems] { gems->showGemExchange(); });
  return gems;
}

Paypals* BuildCashMeter(GameObject* canvas) {
  // The meter's holder is what the tutorial hides; the meter itself is what the cash-reward
  // engine's hider shows, so the meter stays away while the tutorial runs whatever the engine does.
  GameObject* holder = GameObject::Create("PaypalHolder", canvas);
  holder->transform().Stretch();
  Pill pill = BuildPill(holder, "Paypal", kPillsTop + kPillSize.y + kPillsGap, RewardArt::Coin(), Color::Rgb(124, 214, 92));
  ui::Label(pill.value->gameObject(), "Dollar", "$", 50, ui::kCentre, kIconAt - kLabelAt + Vec2{0, 2}, {90, 90});
  auto* paypals = pill.root->AddComponent<Paypals>();
  paypals->image = pill.back;
  paypals->valueTxt = pill.value;
  paypals->progressImg = pill.fill->gameObject();
  paypals->MAX_WIDTH = kPillTrackWidth;
  // A touch on a full meter asks for a gift, any other opens the cash-out: the gift's popup,
  // appearing, keeps the cash-out from opening over it.
  auto* button = pill.root->AddComponent<engine::Button>();
  button->AddListener("Paypals.OnClick", [paypals] { paypals->OnClick(); });
  button->AddListener("Paypals.showPayPalWindow", [paypals] { paypals->showPayPalWindow(); });

  GameObject* badge = ui::Node(pill.root, "Received", ui::kBottom, {0, -64}, {200, 60});
  Sliced(ui::Fill(badge, "Back", ui::Rounded(64, 64, 28, Color::Rgb(46, 160, 67), 3, Color::White())));
  paypals->newtext = ui::Label(badge, "Text", "", 38, ui::kCentre, {0, 0}, {190, 56});
  badge->SetActive(false);
  paypals->part = badge;
  return paypals;
}
}  // namespace

// Braces evaluate from left to right, so the objects are created in this order, which also has to
// match the order of the struct's fields.
PlayHud PlayHud::Build(GameObject* canvas) { return {BuildGiftBar(canvas), BuildGemMeter(canvas), BuildCashMeter(canvas)}; }

void PlayHud::HandTo(PlayScene* play) const {
  play->progressBar = progressBar;
  play->gem = gem;
  play->paypal = paypal;
}

// The cash meter is listed by its parent, so its root has to stay a direct child of PaypalHolder;
// a node put between them would be hidden in the holder's place.
std::vector<GameObject*> PlayHud::Objects() const {
  return {progressBar->gameObject(), gem->gameObject(), paypal->gameObject()->parent()};
}
