/*
 * Builds the object trees of the rewarded video, the interstitial and the banner, and registers a
 * builder for each under its template name. The two full-screen adverts share Card, which lays
 * them out from back to front and puts an AdvertCard on the root. The builders store the parts
 * that component works with in its fields and route the buttons to its methods; the banner has no
 * such component. Later siblings are drawn over earlier ones, so the order in which parts are
 * added matters.
 */
#include "app/scenes/AdvertPrefabs.h"

#include "app/art/DiceArt.h"
#include "app/art/MenuArt.h"
#include "app/art/PopupArt.h"
#include "app/art/UiKit.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "services/AdvertCard.h"
#include "services/LocalPublisherSdk.h"

using engine::Color;
using engine::GameObject;
using engine::Vec2;
namespace c = ui::colors;

namespace {
// Anchors are fractions of the parent, from 0 at the left or bottom to 1 at the right or top. From
// a top corner a negative y offset therefore leads down into the screen.
constexpr Vec2 kTopRight{1, 1};
constexpr Vec2 kTopLeft{0, 1};
constexpr Vec2 kCornerAt{-110, -110};  // the ring and the close button, from the top right corner
// kRingSize is the ring's size in the layout, while kRingSprite is the size its sprite is made at;
// the image scales one to the other.
constexpr float kRingSize = 150;
constexpr int kRingSprite = 160;
constexpr float kRingWidth = 16;

// A whole-screen click catcher, so nothing under the advert can be pressed.
void Blocker(GameObject* root, Color color) {
  auto* image = ui::Fill(root, "Blocker", nullptr, color);
  image->raycastTarget = true;
}

// The handler string is the name a button is looked up by, as in the driver's `press
// AdvertCard.OnClose`, so renaming one here breaks scripts that press it.
engine::Button* Pressable(GameObject* o, const std::string& handler, std::function<void()> action) {
  auto* button = o->AddComponent<engine::Button>();
  button->AddListener(handler, std::move(action));
  return button;
}

// The small "Ad" tag and what the advert is, at the top left.
void AdTag(GameObject* root, const std::string& caption) {
  ui::Picture(root, "AdTag", ui::Rounded(96, 64, 16, c::kGold), kTopLeft, {50, -70}, {96, 64});
  ui::Label(root, "AdTagText", "Ad", 40, kTopLeft, {50, -70}, {96, 64}, c::kInk);
  auto* label = ui::Label(root, "Caption", caption, 38, kTopLeft, {170, -78}, {600, 60}, c::kSoft, false);
  label->alignment = engine::TextAnchor::MiddleLeft;
}

// The round close button at the top right corner.
GameObject* CloseCorner(GameObject* root, AdvertCard* card) {
  // A corner radius of 64 on a 128 by 128 sprite rounds the square into a full circle.
  auto* image = ui::Picture(root, "Close", ui::Rounded(128, 128, 64, Color::White(), 6, c::kInk), kTopRight, kCornerAt,
                            {120, 120});
  // Makes the picture answer raycasts; the button added below depends on a hit on this object or
  // one of its children.
  image->raycastTarget = true;
  ui::Label(image->gameObject(), "X", "\u2715", 64, ui::kCentre, {0, 0}, {120, 120}, c::kInk);
  Pressable(image->gameObject(), "AdvertCard.OnClose", [card] { card->OnClose(); });
  return image->gameObject();
}

// The promotion itself: the logo over a soft light, three dice merging into a fourth and the
// call to action.
void Promotion(GameObject* root, AdvertCard* card, const std::string& headline) {
  ui::Picture(root, "Light", ui::Glow(256, Color(0.7f, 0.5f, 1, 0.45f)), ui::kCentre, {0, 360}, {1300, 1300});
  menu::Logo(root, {0, 430}, 1.15f);
  auto* line = ui::Label(root, "Headline", headline, 64, ui::kCentre, {0, -10}, {960, 180}, Color::White());
  line->outlineColor = c::kInk;
  line->outlineWidth = 6;
  // Three of a kind become one die a level up.
  GameObject* merge = ui::Node(root, "Merge", ui::kCentre, {0, -250}, {900, 200});
  const auto& faces = DiceArt::Faces();
  // The dice are centred at -330, -180 and -30. At 136 wide they leave gaps of 14, and the arrow
  // at 110 and the merged die at 290 follow on the same line. The merged die uses the next face in
  // the list, 3 after 2.
  for (int i = 0; i < 3; ++i) ui::Picture(merge, "Die", faces[2], ui::kCentre, {-330.f + i * 150, 0}, {136, 136});
  ui::Label(merge, "Arrow", "\u279C", 90, ui::kCentre, {110, 0}, {120, 120}, c::kGold);
  ui::Picture(merge, "Merged", faces[3], ui::kCentre, {290, 0}, {176, 176});

  engine::Button* action = PopupArt::BigButton(root, "Action", "PLAY NOW", "AdvertCard.OnAction",
                                               [card] { card->OnAction(); }, {0, -700}, {640, 170});
  // BigButton creates its own caption, so the text is looked up among its children and kept for
  // the card.
  card->actionTxt = action->gameObject()->GetComponentInChildren<engine::Text>();
}

// A full-screen card over a backdrop of two colours, with its tag, the promotion, the seconds
// still to wait in the top right corner and the close button there.
AdvertCard* Card(const char* name, Color top, Color bottom, const std::string& caption, const std::string& headline) {
  GameObject* root = ui::Canvas(name, AdvertCard::SORTING_ORDER);
  auto* card = root->AddComponent<AdvertCard>();
  // The blocker goes in first: it stops presses from reaching the game, yet lies beneath the
  // advert's own buttons, which are added later and still receive theirs.
  Blocker(root, Color::White());
  ui::Fill(root, "Backdrop", ui::Gradient(64, 256, top, bottom));
  AdTag(root, caption);
  Promotion(root, card, headline);
  // The countdown and the close button share one anchor and offset, so they occupy the same
  // corner. The button is added later and lies on top while both are active.
  GameObject* wait = ui::Node(root, "Countdown", kTopRight, kCornerAt, {kRingSize, kRingSize});
  // The track takes raycasts on behalf of the countdown node, which has no image of its own.
  // BuildRewarded puts a button on that node, and the track gives a press something to hit.
  ui::Fill(wait, "Track", ui::Rounded(kRingSprite, kRingSprite, kRingSprite / 2.f, Color(0, 0, 0, 0.45f)))->raycastTarget =
      true;
  card->secondsTxt = ui::Label(wait, "Seconds", "", 64, ui::kCentre, {0, 0}, {kRingSize, kRingSize}, Color::White());
  card->closeButton = CloseCorner(root, card);
  return card;
}

// Extends the shared card with what only a video with a reward needs: a ring that can be pressed,
// the reward badge and the question before leaving early. The parameter is ignored, as in the
// other two builders.
GameObject* BuildRewarded(GameObject*) {
  AdvertCard* card = Card("Advert Rewarded Video", Color::Rgb(24, 16, 64), Color::Rgb(112, 52, 170), "Rewarded video",
                          "Merge three dice,\nwin real prizes!");
  GameObject* root = card->gameObject();
  // The countdown empties a ring round the seconds; pressing it leaves early.
  GameObject* ring = card->secondsTxt->gameObject()->parent();
  // A transparent oval with a gold rim 16 wide. With a radial fill, changing the fill amount shows
  // only part of the rim, measured from the top and counter-clockwise.
  card->ring = ui::Fill(ring, "Ring", ui::Oval(kRingSprite, kRingSprite, Color::Clear(), kRingWidth, c::kGold));
  card->ring->type = engine::ImageType::Filled;
  card->ring->fillMethod = engine::FillMethod::Radial360;
  card->ring->fillOrigin = engine::FillOrigin::Top;
  card->ring->fillClockwise = false;
  // The ring was added after the seconds and would be drawn over them; moving the text to the end
  // puts the number back on top.
  card->secondsTxt->gameObject()->SetAsLastSibling();
  Pressable(ring, "AdvertCard.OnSkip", [card] { card->OnSkip(); });
  card->skipButton = ring;

  // Shown once the video has been watched to its end.
  GameObject* badge = ui::Node(root, "Reward", ui::kCentre, {0, -480}, {760, 130});
  // Sliced, because the 128 by 64 sprite is stretched to 760 by 130: its corners keep their shape
  // and only the middle grows.
  ui::Fill(badge, "Back", ui::Rounded(128, 64, 30, Color::Rgb(52, 150, 60), 4, Color::White()))->type =
      engine::ImageType::Sliced;
  ui::Label(badge, "Text", "\u2714  REWARD EARNED", 56, ui::kCentre, {0, 0}, {760, 130}, Color::White());
  card->rewardBadge = badge;

  // The early-close question, over the video.
  GameObject* confirm = ui::Node(root, "Confirm", ui::kCentre, {0, 0}, {1080, 1920});
  // Stretching ties the node to its parent's size, so the shade covers the whole canvas even when
  // that is not 1080 by 1920.
  confirm->transform().Stretch();
  // This second blocker comes after the countdown and the close button, so neither can be pressed
  // while the question is open. The panel follows it and stays within reach.
  Blocker(confirm, Color(0, 0, 0, 0.6f));
  GameObject* panel = ui::Node(confirm, "Panel", ui::kCentre, {0, 0}, {900, 640});
  ui::Fill(panel, "Back", ui::Rounded(128, 128, 48, Color::Rgb(250, 246, 255), 6, c::kDusk))->type =
      engine::ImageType::Sliced;
  PopupArt::Ink(panel, "Question", "Close the video?", 70, {0, 170}, {820, 110});
  auto* warning = PopupArt::Ink(panel, "Warning", "You will lose the reward.", 50, {0, 60}, {820, 90});
  warning->bold = false;
  PopupArt::BigButton(panel, "Leave", "CLOSE", "AdvertCard.OnConfirmClose", [card] { card->OnConfirmClose(); },
                      {-200, -160}, {360, 150}, PopupArt::kRedTop, PopupArt::kRedBottom);
  PopupArt::BigButton(panel, "Stay", "RESUME", "AdvertCard.OnResume", [card] { card->OnResume(); }, {200, -160},
                      {360, 150});
  card->confirmPanel = confirm;
  // The question starts hidden, and confirmPanel is how the card reaches it later. Its shade would
  // otherwise cover the video and catch every press from the start.
  confirm->SetActive(false);
  return root;
}

// Uses the shared card as it is. ring, skipButton, rewardBadge and confirmPanel are not assigned
// here, so code in AdvertCard that serves both kinds must allow for their absence.
GameObject* BuildInterstitial(GameObject*) {
  return Card("Advert Interstitial", Color::Rgb(14, 40, 92), Color::Rgb(40, 140, 190), "Advertisement",
              "Can you reach\nthe golden die?")
      ->gameObject();
}

// The banner is a strip at the bottom of its own canvas. It adds no full-screen blocker, so the
// game above the strip can still be pressed.
GameObject* BuildBanner(GameObject*) {
  GameObject* root = ui::Canvas("Advert Banner", LocalPublisherSdk::BANNER_SORTING_ORDER);
  GameObject* strip = ui::Node(root, "Strip", ui::kBottom, {0, 0}, {960, PublisherSdk::BANNER_HEIGHT});
  auto* back = ui::Fill(strip, "Back", ui::Gradient(64, 64, Color::Rgb(255, 236, 150), Color::Rgb(255, 186, 40), 18),
                        Color::White());
  back->type = engine::ImageType::Sliced;
  back->raycastTarget = true;  // a banner takes its own taps
  // The last face in the list, that of the highest level. Icon and texts hang from the strip's
  // left edge, the PLAY sign from its right.
  ui::Picture(strip, "Icon", DiceArt::Faces()[DiceArt::kLevels - 1], {0, 0.5f}, {44, 0}, {110, 110});
  auto* name = ui::Label(strip, "Name", "PIPMERGE", 50, {0, 0.5f}, {176, 22}, {520, 64}, c::kInk);
  name->alignment = engine::TextAnchor::MiddleLeft;
  auto* line = ui::Label(strip, "Line", "Merge dice, win real prizes!", 36, {0, 0.5f}, {176, -28}, {520, 50}, c::kInk, false);
  line->alignment = engine::TextAnchor::MiddleLeft;
  ui::Picture(strip, "Get", ui::Rounded(96, 64, 30, Color::Rgb(52, 150, 60)), {1, 0.5f}, {-40, 0}, {200, 90});
  ui::Label(strip, "GetText", "PLAY", 44, {1, 0.5f}, {-40, 0}, {200, 90}, Color::White());
  ui::Picture(strip, "AdTag", ui::Rounded(48, 32, 8, c::kInk), {0, 1}, {6, -6}, {48, 32});
  ui::Label(strip, "AdTagText", "Ad", 22, {0, 1}, {6, -6}, {48, 32}, Color::White());
  return root;
}
}  // namespace

// Must run before an advert is created by its template name, since that name is what leads to the
// builder.
void AdvertPrefabs::Register() {
  engine::Prefabs::Register(AdvertCard::REWARDED_TEMPLATE, BuildRewarded);
  engine::Prefabs::Register(AdvertCard::INTERSTITIAL_TEMPLATE, BuildInterstitial);
  engine::Prefabs::Register(LocalPublisherSdk::BANNER_TEMPLATE, BuildBanner);
}
