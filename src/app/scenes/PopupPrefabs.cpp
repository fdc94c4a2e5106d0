/*
 * Builds five popups out of UI nodes, registers their builders under the popup classes' TEMPLATE
 * paths, and creates the canvases that floating texts and popups are drawn on. The builders follow
 * one path: create a root under the given parent, add the popup component to it, let
 * PopupArt::Frame make the card, then fill the card. Objects the popup has to change later are
 * stored in its public fields, so a new label that changes at run time needs a field filled here.
 * Presses come back through lambdas that hold the raw popup pointer, which works because popup and
 * buttons hang from the same root.
 */
#include "app/scenes/PopupPrefabs.h"

#include "app/art/PopupArt.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/core/SceneManager.h"
#include "puzzle/PopupGameOver.h"
#include "puzzle/PopupSettingPlay.h"
#include "shell/PopupSetting.h"
#include "shell/PopupYesNo.h"
#include "shell/popupnointernet.h"

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using shell::PopupSetting;
using shell::PopupYesNo;
using shell::popupnointernet;
using puzzle::BannerAnimation;
using puzzle::PopupGameOver;
using puzzle::PopupSettingPlay;
using PopupArt::BigButton;
using PopupArt::Ink;
namespace c = ui::colors;

namespace {
GameObject* Root(GameObject* parent, const char* name) { return GameObject::Create(name, parent); }

// The three toggles of both settings popups, from `top` down.
template <class X>
void Toggles(X* popup, GameObject* card, float top) {
  // One sprite per state serves the three rows. The popup keeps both states so that it can swap a
  // row's picture when its setting flips.
  popup->sprSoundOn = popup->sprVibrationOn = popup->sprNotificationOn = PopupArt::SwitchSprite(true);
  popup->sprSoundOff = popup->sprVibrationOff = popup->sprNotificationOff = PopupArt::SwitchSprite(false);
  // The handler names are built from the popup's own class name, so the same rows report as
  // different handlers in the two popups. X must therefore offer CLASS_NAME as well as the sprite
  // fields, image fields and handlers used here.
  std::string cls = X::CLASS_NAME;
  // Rows are 160 apart: with top = 320 they lie at 320, 160 and 0, and what follows on the card
  // has to start below 0.
  popup->soundImg = PopupArt::ToggleRow(card, "Sound", "\u266B", "Sound", top, cls + ".OnSound",
                                        [popup] { popup->OnSound(); });
  popup->vibrationImg = PopupArt::ToggleRow(card, "Vibration", "\u2248", "Vibration", top - 160,
                                            cls + ".OnVibration", [popup] { popup->OnVibration(); });
  popup->notificationImg = PopupArt::ToggleRow(card, "Notification", "\u2709", "Notifications", top - 320,
                                               cls + ".OnNotification", [popup] { popup->OnNotification(); });
  PopupArt::CloseButton(card, cls + ".OnClose", [popup] { popup->OnClose(); });
}

// The last toggle row lies at 0, so the two buttons go to -230 and -410. Their centres are 180
// apart and they are 150 high, which leaves a gap of 30.
GameObject* BuildSetting(GameObject* parent) {
  GameObject* root = Root(parent, "Popup Setting");
  auto* popup = root->AddComponent<PopupSetting>();
  GameObject* card = PopupArt::Frame(root, popup, {900, 1180}, "SETTINGS").card;
  Toggles(popup, card, 320);
  BigButton(card, "Tutorial", "HOW TO PLAY", "PopupSetting.OnTutorial", [popup] { popup->OnTutorial(); },
            {0, -230}, {560, 150}, PopupArt::kBlueTop, PopupArt::kBlueBottom);
  BigButton(card, "Invite", "INVITE FRIENDS", "PopupSetting.OnInvite", [popup] { popup->OnInvite(); }, {0, -410},
            {560, 150}, Color::Rgb(255, 150, 220), Color::Rgb(214, 60, 160));
  return root;
}

// Shares the rows of the other settings popup through the Toggles template, with no common base
// class needed for it. A toggle added there appears in both popups and needs its fields and
// handler in both classes.
GameObject* BuildSettingPlay(GameObject* parent) {
  GameObject* root = Root(parent, "Popup Setting Play");
  auto* popup = root->AddComponent<PopupSettingPlay>();
  GameObject* card = PopupArt::Frame(root, popup, {900, 1160}, "PAUSED").card;
  Toggles(popup, card, 320);
  BigButton(card, "New Game", "NEW GAME", "PopupSettingPlay.OnNewGame", [popup] { popup->OnNewGame(); },
            {0, -230});
  BigButton(card, "Home", "HOME", "PopupSettingPlay.OnHome", [popup] { popup->OnHome(); }, {0, -410},
            {520, 150}, PopupArt::kBlueTop, PopupArt::kBlueBottom);
  return root;
}

// Makes the banner without its animation, which the caller adds. The CanvasGroup lets plate and
// text fade as one.
GameObject* Banner(GameObject* root) {
  GameObject* banner = ui::Node(root, "No Space Left", ui::kCentre, {0, 120}, {1000, 240});
  banner->AddComponent<engine::CanvasGroup>();
  // The lip is as large as the face but 14 lower, so a dark rim of 14 shows along the bottom edge.
  ui::Picture(banner, "Lip", ui::Rounded(128, 128, 50, Color::Rgb(120, 20, 40)), ui::kCentre, {0, -14},
              {1000, 240})->type = engine::ImageType::Sliced;
  ui::Fill(banner, "Face", ui::Gradient(128, 128, PopupArt::kRedTop, PopupArt::kRedBottom, 50))->type =
      engine::ImageType::Sliced;
  auto* text = ui::Label(banner, "Text", "NO SPACE LEFT!", 104, ui::kCentre, {0, 4}, {960, 220});
  text->outlineColor = Color::Rgb(120, 20, 40);
  text->outlineWidth = 7;
  return banner;
}

GameObject* BuildGameOver(GameObject* parent) {
  GameObject* root = Root(parent, "Popup Game Over");
  auto* popup = root->AddComponent<PopupGameOver>();
  GameObject* card = PopupArt::Frame(root, popup, {900, 1040}, "GAME OVER").card;
  // The panel is whatever object Frame hung the card from, so a change in how Frame nests its
  // nodes also changes what the popup gets here.
  popup->rootPanel = card->parent();

  Ink(card, "Score Caption", "SCORE", 52, {0, 300}, {600, 70})->color = c::kDusk;
  popup->scoreTxt = Ink(card, "Score", "0", 170, {0, 170}, {780, 216});
  popup->scoreTxt->shadowColor = Color(0.4f, 0.25f, 0.8f, 0.25f);
  popup->scoreTxt->shadowOffset = {0, -8};

  GameObject* best = ui::Node(card, "Best", ui::kCentre, {0, -10}, {560, 120});
  ui::Fill(best, "Back", ui::Rounded(128, 128, 60, c::kPanel))->type = engine::ImageType::Sliced;
  ui::Label(best, "Crown", "\u265B", 64, {0, 0.5f}, {36, 0}, {90, 110}, c::kGold);
  auto* bestCaption = ui::Label(best, "Caption", "BEST", 48, {0, 0.5f}, {130, 0}, {160, 110}, c::kSoft);
  bestCaption->alignment = engine::TextAnchor::MiddleLeft;
  // Anchored to the right edge and right aligned, so a longer number grows to the left, towards
  // the caption.
  popup->bestScoreTxt = ui::Label(best, "Value", "0", 62, {1, 0.5f}, {-40, 0}, {280, 110});
  popup->bestScoreTxt->alignment = engine::TextAnchor::MiddleRight;

  // Beside the caption, above the score, so that a long score never runs under it.
  popup->newBestGo = ui::Node(card, "New Best", ui::kCentre, {260, 318}, {300, 80});
  popup->newBestGo->transform().localRotation = -12;
  ui::Fill(popup->newBestGo, "Back", ui::Gradient(128, 64, Color::Rgb(255, 226, 90), PopupArt::kRedBottom, 30))
      ->type = engine::ImageType::Sliced;
  auto* badge = ui::Label(popup->newBestGo, "Text", "NEW BEST!", 40, ui::kCentre, {0, 2}, {290, 72});
  badge->outlineColor = Color::Rgb(150, 40, 20);
  badge->outlineWidth = 4;

  BigButton(card, "Play", "PLAY AGAIN", "PopupGameOver.OnPlay", [popup] { popup->OnPlay(); }, {0, -220},
            {560, 150});
  BigButton(card, "Home", "HOME", "PopupGameOver.OnHomeClick", [popup] { popup->OnHomeClick(); }, {0, -400},
            {560, 150}, PopupArt::kBlueTop, PopupArt::kBlueBottom);

  // The banner hangs from the root and not from the card, so hiding or moving the card leaves it
  // alone. Its animation goes on the same object as the CanvasGroup.
  popup->noSpaceLeftGo = Banner(root);
  popup->noSpaceLeftAnimation = popup->noSpaceLeftGo->AddComponent<BannerAnimation>();
  return root;
}

// One popup serves both a question and a plain notice. Title and content start empty, and the
// fields filled here let the text and the buttons be set for each use.
GameObject* BuildYesNo(GameObject* parent) {
  GameObject* root = Root(parent, "Popup Yes No");
  auto* popup = root->AddComponent<PopupYesNo>();
  auto framed = PopupArt::Frame(root, popup, {880, 780}, "");
  GameObject* card = framed.card;
  popup->titleTxt = framed.title;
  popup->contentTxt = Ink(card, "Content", "", 54, {0, 90}, {740, 330});
  popup->contentTxt->bold = false;
  // Yes covers -360 to -20 across and No covers 20 to 360, while OK covers -210 to 210 and
  // overlaps both. The pair and the single button are therefore alternatives; the builder hides
  // neither and hands the popup the objects to choose with.
  auto* yes = BigButton(card, "Yes", "YES", "PopupYesNo.OnYes", [popup] { popup->OnYes(); }, {-190, -220},
                        {340, 150});
  popup->yesBtn = yes->gameObject();
  // Takes the first Text found under the button, so another text placed ahead of the caption
  // inside a button would be picked up instead.
  popup->yesBtnTxt = popup->yesBtn->GetComponentInChildren<engine::Text>();
  auto* no = BigButton(card, "No", "NO", "PopupYesNo.OnNo", [popup] { popup->OnNo(); }, {190, -220}, {340, 150},
                       PopupArt::kRedTop, PopupArt::kRedBottom);
  popup->NoBtnTxt = no->gameObject()->GetComponentInChildren<engine::Text>();
  // OK runs the same handler as Yes, so a notice is confirmed along the same path as a question.
  auto* ok = BigButton(card, "OK", "OK", "PopupYesNo.OnYes", [popup] { popup->OnYes(); }, {0, -220}, {420, 150});
  popup->OKBtn = ok->gameObject();
  popup->okBtnTxt = popup->OKBtn->GetComponentInChildren<engine::Text>();
  popup->closeBtn = PopupArt::CloseButton(card, "PopupYesNo.OnClose", [popup] { popup->OnClose(); })->gameObject();
  return root;
}

GameObject* BuildNoInternet(GameObject* parent) {
  GameObject* root = Root(parent, "PopUpNoInternet");
  auto* popup = root->AddComponent<popupnointernet>();
  GameObject* card = PopupArt::Frame(root, popup, {860, 820}, "NO INTERNET").card;
  // A corner radius of 64 is half the 128 side, which makes the rounded square a circle. It is not
  // sliced, so it stays round when scaled to 200.
  ui::Picture(card, "Ring", ui::Rounded(128, 128, 64, c::kPanel), ui::kCentre, {0, 170}, {200, 200});
  ui::Label(card, "Glyph", "!", 130, ui::kCentre, {0, 172}, {200, 200}, c::kGold);
  auto* message = Ink(card, "Message", "Please check your connection and try again.", 50, {0, -20}, {720, 160});
  message->bold = false;
  BigButton(card, "Got It", "GOT IT", "popupnointernet.OnGotIt", [popup] { popup->OnGotIt(); }, {0, -250});
  PopupArt::CloseButton(card, "popupnointernet.OnClose", [popup] { popup->OnClose(); });
  return root;
}

// The tag doubles as the canvas name, so a layer can be looked up by either.
void Layer(const char* tag, int sortingOrder) { ui::Canvas(tag, sortingOrder)->SetTag(tag); }
}  // namespace

// Has to run before a popup is requested by its TEMPLATE path.
void PopupPrefabs::Register() {
  engine::Prefabs::Register(PopupSetting::TEMPLATE, BuildSetting);
  engine::Prefabs::Register(PopupSettingPlay::TEMPLATE, BuildSettingPlay);
  engine::Prefabs::Register(PopupGameOver::TEMPLATE, BuildGameOver);
  engine::Prefabs::Register(PopupYesNo::TEMPLATE, BuildYesNo);
  engine::Prefabs::Register(popupnointernet::TEMPLATE, BuildNoInternet);
}

void PopupPrefabs::AddLayers() {
  // Floating score texts rise over the play screen but stay under a popup's shade.
  Layer("Canvas FX", 90);
  // A higher order is drawn later, so a popup on layer 2 covers one on layer 1. The steps of ten
  // leave room for a canvas in between.
  Layer("Canvas Popup 1", 100);
  Layer("Canvas Popup 2", 110);
  Layer("Canvas Popup 3", 120);
}
