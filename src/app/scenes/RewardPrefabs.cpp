/*
 * Builds two reward objects in code, the floating score text and the gift popup, and registers a
 * builder for each under the path or template name its component declares. A builder creates the
 * object tree under the given parent, puts the controlling component on it and fills that
 * component's pointers to the texts, images and objects it drives. Control comes back through
 * callbacks: the end of the float animation and the two popup buttons call methods of those
 * components.
 */
#include "app/scenes/RewardPrefabs.h"

#include "app/art/PopupArt.h"
#include "app/art/RewardArt.h"
#include "app/scenes/RiseAndFade.h"
#include "app/scenes/Spin.h"
#include "app/art/UiKit.h"
#include "economy/Gems.h"
#include "economy/Paypals.h"
#include "economy/PopupGiftReward.h"
#include "engine/core/SceneManager.h"
#include "fx/FxPlayText.h"

using engine::Color;
using engine::GameObject;
using fx::FxPlayText;
using economy::Gems;
using economy::Paypals;
using economy::PopupGiftReward;

namespace {
// The label's own object is the root, so the text, its controller and the animation share one
// object and rise together. The text starts empty.
GameObject* BuildPlayText(GameObject* parent) {
  auto* label = ui::Label(parent, "Fx Play Text", "", 96, ui::kCentre, {0, 0}, {520, 140});
  label->outlineColor = Color(0.16f, 0.06f, 0.3f, 0.85f);
  label->outlineWidth = 7;
  label->wordWrap = false;
  GameObject* root = label->gameObject();
  auto* fx = root->AddComponent<FxPlayText>();
  fx->text = label;
  // The callback holds a handle and tests it, because the component may be gone by the time the
  // animation reports its end.
  root->AddComponent<RiseAndFade>()->onDone = [h = fx->handleAs<FxPlayText>()] {
    if (h) h->OnDone();
  };
  return root;
}

// A small balance pill for the popup's header: its icon and amount.
engine::Text* HeaderPill(GameObject* card, const char* name, float x, std::shared_ptr<engine::Sprite> icon,
                         engine::Image** back) {
  GameObject* pill = ui::Node(card, name, ui::kTop, {x, -112}, {250, 84});
  *back = ui::Fill(pill, "Back", ui::Rounded(128, 84, 42, Color(0.25f, 0.16f, 0.55f, 0.85f)));
  (*back)->type = engine::ImageType::Sliced;
  // The icon takes the left end of the pill, so the value is centred 32 right of the middle and
  // shrinks when a long balance would not fit its 170 width.
  ui::Picture(pill, "Icon", std::move(icon), {0, 0.5f}, {10, 0}, {76, 76});
  auto* value = ui::Label(pill, "Value", "0", 46, ui::kCentre, {32, 2}, {170, 60});
  value->shrinkToFit = true;
  value->outlineColor = Color(0, 0, 0, 0.3f);
  value->outlineWidth = 3;
  return value;
}

GameObject* BuildGiftReward(GameObject* parent) {
  GameObject* root = GameObject::Create("Popup Gift Reward", parent);
  auto* popup = root->AddComponent<PopupGiftReward>();
  GameObject* card = PopupArt::Frame(root, popup, {880, 1160}, "FREE GIFT").card;

  engine::Image* cashBack = nullptr;
  engine::Image* gemBack = nullptr;
  engine::Text* cash = HeaderPill(card, "Cash Header", 0, RewardArt::Coin(), &cashBack);
  // The sign hangs on the value text, which is centred at 32 in the pill. Its offset of -109
  // therefore puts it at -77, the middle of the icon: -125 + 10 + 38.
  ui::Label(cash->gameObject(), "Dollar", "$", 44, ui::kCentre, {-109, 0}, {76, 76});
  // HeaderPill returns only the text and the back image, so the pill that carries the meter is
  // reached as the parent of the back.
  popup->headerPaypal = cashBack->gameObject()->parent()->AddComponent<Paypals>();
  popup->headerPaypal->image = cashBack;
  popup->headerPaypal->valueTxt = cash;
  engine::Text* gems = HeaderPill(card, "Gem Header", 270, RewardArt::Gem(), &gemBack);
  popup->headerGem = gemBack->gameObject()->parent()->AddComponent<Gems>();
  popup->headerGem->valueTxt = gems;
  // Shown for gem gifts only, which the game does not offer today: it starts hidden, so its
  // meter never starts (a starting gem meter tops an empty balance up).
  popup->headerGem->gameObject()->SetActive(false);

  // The glow behind the gift takes the gift's colour; the rays behind it are per kind.
  // White rays, drawn once per run and tinted per kind.
  static const auto raySprite = engine::Sprite::Star(256, Color::White(), 14, 0.32f);
  auto rays = [&](const char* name, Color tint) {
    GameObject* go = ui::Picture(card, name, raySprite, ui::kCentre, {0, 110}, {520, 520}, tint)->gameObject();
    go->AddComponent<Spin>();
    return go;
  };
  popup->lightPaypalGo = rays("Cash Rays", Color(0.55f, 0.9f, 0.45f, 0.45f));
  popup->lightDiamondGo = rays("Gem Rays", Color(0.4f, 0.85f, 1, 0.45f));
  // Rays, glow and gift share the centre {0, 110} and are created from back to front, since later
  // siblings draw over earlier ones.
  popup->lightImg = ui::Picture(card, "Glow", ui::Glow(256, Color::White()), ui::kCentre, {0, 110}, {430, 430});
  ui::Picture(card, "Gift", RewardArt::Gift(), ui::kCentre, {0, 110}, {260, 260});
  PopupArt::Ink(card, "Caption", "You found", 54, {0, -70}, {700, 70})->bold = false;

  // Both icons are handed over so that the popup can switch the value's picture by kind; the cash
  // one is in place at first.
  popup->sprPaypalIcon = RewardArt::Coin();
  popup->sprGemIcon = RewardArt::Gem();
  // The icon leads the value text, which starts right after it.
  popup->valueImg = ui::Picture(card, "Value Icon", popup->sprPaypalIcon, ui::kCentre, {-200, -170}, {110, 110});
  // As a child of the icon the dollar sign moves and hides with it, while its own reference lets
  // it be switched off alone.
  auto* dollar = ui::Label(popup->valueImg->gameObject(), "Dollar", "$", 62, ui::kCentre, {0, 2}, {110, 110});
  dollar->outlineColor = Color::Rgb(30, 110, 40);
  dollar->outlineWidth = 3;
  popup->valueDollarGo = dollar->gameObject();
  // The box is 560 wide around 150, so its left edge is at -130, just right of the icon's edge at
  // -145. Left alignment keeps the amount there whatever its length.
  popup->valueTxt = PopupArt::Ink(card, "Value", "$0", 130, {150, -170}, {560, 164});
  popup->valueTxt->alignment = engine::TextAnchor::MiddleLeft;
  popup->valueTxt->outlineColor = Color(1, 1, 1, 0.9f);
  popup->valueTxt->outlineWidth = 6;

  // The button callbacks hold the popup by plain pointer, which relies on the buttons living no
  // longer than the root that carries it.
  PopupArt::BigButton(card, "Collect", "\u25B6 COLLECT", "PopupGiftReward.OnCollect", [popup] { popup->OnCollect(); },
                      {0, -330}, {560, 150});
  PopupArt::BigButton(card, "No Thanks", "NO THANKS", "PopupGiftReward.OnNoThanks", [popup] { popup->OnNoThanks(); },
                      {0, -480}, {520, 110}, PopupArt::kBlueTop, PopupArt::kBlueBottom);
  return root;
}
}  // namespace

void RewardPrefabs::Register() {
  engine::Prefabs::Register(FxPlayText::PATH, BuildPlayText);
  engine::Prefabs::Register(PopupGiftReward::TEMPLATE, BuildGiftReward);
}
