/*
 * Lays out a developer screen that drives the SdkDemo component: a grid of call buttons, a row for
 * an invite code, and a log below. The component is created first because the buttons capture it,
 * and its input and log fields are filled in as those parts are built. The grid comes from a
 * table, while the rows under it are placed by fixed numbers that must agree with the table's
 * length.
 */
#include "app/scenes/SdkDemoBuilder.h"

#include <functional>
#include <string>

#include "app/art/MenuArt.h"
#include "app/art/PopupArt.h"
#include "app/art/UiKit.h"
#include "app/scenes/PopupPrefabs.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollingLog.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"
#include "services/SdkDemo.h"

using engine::Color;
using engine::GameObject;
using engine::Vec2;
namespace c = ui::colors;

namespace {
constexpr float kTop = 700;  // the first row of buttons
// Buttons are 100 high, so this leaves 18 between rows.
constexpr float kRowPitch = 118;
constexpr Vec2 kButtonSize{480, 100};
constexpr float kLogY = -470;  // clear of the banner strip at the bottom
constexpr Vec2 kLogSize{1000, 620};
constexpr float kLabelSize = 40;

// A button of the screen: the popups' look with a smaller label.
void DemoButton(GameObject* canvas, const char* label, const char* handler, std::function<void()> action, Vec2 at,
                Vec2 size, Color top, Color bottom) {
  // The label serves as both the object's name and its caption.
  engine::Button* button = PopupArt::BigButton(canvas, label, label, handler, std::move(action), at, size, top, bottom);
  // BigButton has no argument for the text size, so the text is looked up afterwards; without one
  // the button is left as it is.
  if (auto* text = button->gameObject()->GetComponentInChildren<engine::Text>()) text->fontSize = kLabelSize;
}

// One row of the table. The pointer to member lets a single loop wire up calls that differ only in
// the method.
struct Operation {
  const char* label;
  const char* handler;
  void (SdkDemo::*call)();
};
}  // namespace

void SdkDemoBuilder::Build() {
  GameObject* canvas = ui::Canvas("SdkDemo Canvas");
  menu::Backdrop(canvas, 500, 1200, 0.25f);
  auto* demo = canvas->AddComponent<SdkDemo>();
  auto* title = ui::Label(canvas, "Title", "PUBLISHER SDK", 72, ui::kTop, {0, -40}, {1000, 100}, Color::White());
  title->outlineColor = c::kInk;
  title->outlineWidth = 6;
  ui::Label(canvas, "Subtitle", "every call and what comes back", 36, ui::kTop, {0, -130}, {1000, 50}, c::kSoft, false);

  // The order here is the order on screen, left to right and then down. Twelve entries fill six
  // rows; a thirteenth would open a seventh row on top of the invite row, whose position counts on
  // six.
  const Operation operations[] = {
      {"INITIALISE", "SdkDemo.OnInitialize", &SdkDemo::OnInitialize},
      {"ATTRIBUTION", "SdkDemo.OnAttribution", &SdkDemo::OnAttribution},
      {"REGION + PLAYER", "SdkDemo.OnIdentity", &SdkDemo::OnIdentity},
      {"CUSTOM EVENT", "SdkDemo.OnCustomEvent", &SdkDemo::OnCustomEvent},
      {"INTERSTITIAL?", "SdkDemo.OnInterstitialReady", &SdkDemo::OnInterstitialReady},
      {"INTERSTITIAL", "SdkDemo.OnShowInterstitial", &SdkDemo::OnShowInterstitial},
      {"VIDEO?", "SdkDemo.OnRewardedReady", &SdkDemo::OnRewardedReady},
      {"REWARDED VIDEO", "SdkDemo.OnShowRewarded", &SdkDemo::OnShowRewarded},
      {"SHOW BANNER", "SdkDemo.OnShowBanner", &SdkDemo::OnShowBanner},
      {"REMOVE BANNER", "SdkDemo.OnRemoveBanner", &SdkDemo::OnRemoveBanner},
      {"CREATE INVITE", "SdkDemo.OnCreateInvite", &SdkDemo::OnCreateInvite},
      {"FETCH INVITEES", "SdkDemo.OnFetchInvitees", &SdkDemo::OnFetchInvitees},
  };
  for (size_t i = 0; i < std::size(operations); ++i) {
    const Operation& op = operations[i];
    // Even entries go left and odd ones right, and each pair shares a row: entry 11 is on the
    // right at 700 - 5 * 118 = 110.
    const Vec2 at{i % 2 == 0 ? -250.f : 250.f, kTop - static_cast<float>(i / 2) * kRowPitch};
    // Green marks the two calls that put a full advert on screen; the banner calls stay blue like
    // the rest.
    const bool shows = op.call == &SdkDemo::OnShowInterstitial || op.call == &SdkDemo::OnShowRewarded;
    // The method pointer is copied into the lambda because `op` refers to the local table, which
    // is gone once Build returns, long before a press.
    DemoButton(canvas, op.label, op.handler, [demo, call = op.call] { (demo->*call)(); }, at, kButtonSize,
               shows ? PopupArt::kGreenTop : PopupArt::kBlueTop, shows ? PopupArt::kGreenBottom : PopupArt::kBlueBottom);
  }

  // The code to upload, typed by hand.
  const float inviteY = kTop - 6 * kRowPitch;
  // Takes the left half of the row after the grid, at 700 - 6 * 118 = -8, with its upload button
  // on the right.
  GameObject* field = ui::Node(canvas, "InviteCode", ui::kCentre, {-250, inviteY}, kButtonSize);
  ui::Fill(field, "Back", ui::Rounded(96, 96, 30, Color::White(), 4, c::kDusk))->type = engine::ImageType::Sliced;
  auto* input = field->AddComponent<engine::TextInput>();
  input->fieldName = "SdkDemo.inviteInput";
  input->characterLimit = 12;
  // The input gets handles to its two texts, which share one box, so the hint stands exactly where
  // the typed code appears.
  input->textComponent = ui::Label(field, "Text", "", 44, ui::kCentre, {0, 0}, {440, 90}, c::kInk)->handleAs<engine::Text>();
  input->placeholder =
      ui::Label(field, "Placeholder", "invite code", 40, ui::kCentre, {0, 0}, {440, 90}, Color::Rgb(150, 140, 190), false)
          ->handleAs<engine::Text>();
  demo->inviteInput = input;
  DemoButton(canvas, "UPLOAD INVITE", "SdkDemo.OnUploadInvite", [demo] { demo->OnUploadInvite(); }, {250, inviteY},
             kButtonSize, PopupArt::kBlueTop, PopupArt::kBlueBottom);

  // The log: drag it to scroll back.
  GameObject* panel = ui::Node(canvas, "Log", ui::kCentre, {0, kLogY}, kLogSize);
  auto* back = ui::Fill(panel, "Back", ui::Rounded(96, 96, 30, Color(0, 0, 0, 0.45f), 3, Color(1, 1, 1, 0.25f)));
  back->type = engine::ImageType::Sliced;
  // The back covers the whole panel and has to take presses, or a drag over the log would find
  // nothing to hold.
  back->raycastTarget = true;
  auto* lines = ui::Label(panel, "Lines", "", 28, ui::kCentre, {0, 0}, kLogSize - Vec2{40, 40}, Color::White(), false);
  lines->alignment = engine::TextAnchor::LowerLeft;
  // Without wrapping, a long entry stays on one line, which keeps the count of visible lines true
  // to the height.
  lines->wordWrap = false;
  auto* log = panel->AddComponent<engine::ScrollingLog>();
  log->target = lines;
  // 17 lines of 34 make 578, which just fits the text box of 620 - 40 = 580. Change the panel's
  // height, the line height and this count together.
  log->visibleLines = 17;
  log->lineHeight = 34;
  demo->log = log;
  // The button sits in the strip between the invite row and the log: its centre is -470 + 310 + 45
  // = -115, so its lower edge, -155, clears the panel's top at -160. Its right edge, 380 + 120 =
  // 500, lines up with the panel's.
  DemoButton(canvas, "CLEAR", "SdkDemo.OnClearLog", [demo] { demo->OnClearLog(); }, {380, kLogY + kLogSize.y / 2 + 45},
             {240, 80}, PopupArt::kRedTop, PopupArt::kRedBottom);
  PopupPrefabs::AddLayers();
}
