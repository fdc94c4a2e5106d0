/*
 * Lays out the Home screen in one pass, from the backdrop up to the popup layers, and wires each
 * button to the HomeScene component on the same canvas. Balances and the best score are read from
 * the saved game once, as starting texts; the meter components then hold the balance labels, and
 * HomeScene holds the best-score label. Whether a game is kept decides which play buttons appear.
 * The backdrop must come first, because its parts are later told apart by their number.
 */
#include "app/scenes/HomeSceneBuilder.h"

#include <fmt/format.h>

#include "app/art/MenuArt.h"
#include "app/art/RewardArt.h"
#include "app/scenes/BannerRoom.h"
#include "app/scenes/PopupPrefabs.h"
#include "app/art/UiKit.h"
#include "economy/CurrencyHelper.h"
#include "economy/Gems.h"
#include "economy/Paypals.h"
#include "engine/ui/RowLayout.h"
#include "persistence/DataGameSave.h"
#include "persistence/KeptGameSave.h"
#include "shell/BtnsHider.h"
#include "shell/HomeScene.h"

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using persistence::DataGameModel;
using persistence::DataGameSave;
using persistence::KeptGameSave;
using shell::BtnsHider;
using shell::HomeScene;
using economy::CurrencyHelper;
using economy::Gems;
using economy::Paypals;
namespace c = ui::colors;

namespace {
constexpr float kTopBarY = -40;
constexpr Vec2 kLogoAt{0, 470};
constexpr float kBestY = 20;
constexpr float kPlayY = -330;
constexpr float kBottomRowY = 180;  // the captions clear of the banner strip at the bottom
constexpr Vec2 kPillSize{340, 104};
constexpr float kIconSize = 116;
// Two pills and the gap take 340 + 70 + 340 = 750 of the row's 1080 units.
constexpr float kPillGap = 70;  // between the pills, which a row keeps centred on the screen

// A balance pill at the top: the balance's icon (the same picture as on the play screen) on
// its left end and the amount; pressing it opens the balance's screen. Gives the amount's label.
engine::Text* BalancePill(GameObject* row, const std::string& name, std::shared_ptr<engine::Sprite> icon,
                          const std::string& glyph, const std::string& amount, const std::string& handler,
                          std::function<void()> action) {
  auto* button = menu::StyledButton(row, name, "", menu::kPillStyle, ui::kCentre, {0, 0}, kPillSize, handler,
                                    std::move(action));
  // StyledButton returns the inner button; its parent is the whole pill. The icon and amount hang
  // from that parent, and Build relies on this to get from the label back to the pill.
  GameObject* pill = button->gameObject()->parent();
  auto* picture = ui::Picture(pill, "Icon", std::move(icon), {0, 0.5f}, {-6, 0}, {kIconSize, kIconSize});
  if (!glyph.empty())
    ui::Label(picture->gameObject(), "Glyph", glyph, 60, ui::kCentre, {0, 2}, {kIconSize, kIconSize}, Color::White());
  auto* value = ui::Label(pill, "Value", amount, 50, {1, 0.5f}, {-26, 2}, {210, 90}, Color::White());
  // A long amount shrinks to stay within its 210 units instead of running over the icon on the
  // left.
  value->shrinkToFit = true;
  value->alignment = engine::TextAnchor::MiddleRight;
  return value;
}

// A round button of the bottom row with its caption beneath.
void RoundButton(GameObject* canvas, const std::string& name, const std::string& icon, const std::string& caption,
                 float x, const std::string& handler, std::function<void()> action) {
  // With x at -170 and 170, the 170-wide buttons stand 170 apart, while their 300-wide captions
  // have only 40 units between them, so a wider caption box would make them meet.
  menu::StyledButton(canvas, name, icon, menu::kRoundStyle, ui::kBottom, {x, kBottomRowY + 60}, {170, 170}, handler,
                     std::move(action));
  ui::Label(canvas, name + "Caption", caption, 36, ui::kBottom, {x, kBottomRowY - 10}, {300, 50}, c::kSoft);
}

// The shadow is added before the panel and 10 units lower, so only its bottom edge shows. The
// number's label is handed to HomeScene at the end.
void BestScore(GameObject* canvas, int best, HomeScene* home) {
  GameObject* card = ui::Node(canvas, "BestScore", ui::kCentre, {0, kBestY}, {620, 250});
  ui::Picture(card, "Shadow", ui::Rounded(128, 128, 50, Color(0, 0, 0, 0.25f)), ui::kCentre, {0, -10}, {620, 250})
      ->type = engine::ImageType::Sliced;
  ui::Fill(card, "Back", ui::Rounded(128, 128, 50, c::kPanel, 5, Color::Rgb(130, 104, 214)))->type =
      engine::ImageType::Sliced;
  ui::Label(card, "Crown", "\u265B", 76, ui::kTop, {0, -5}, {200, 96}, c::kGold);
  ui::Label(card, "Caption", "BEST SCORE", 40, ui::kTop, {0, -92}, {560, 50}, c::kSoft);
  auto* value = ui::Label(card, "Value", std::to_string(best), 96, ui::kBottom, {0, 4}, {580, 122}, Color::White());
  value->outlineColor = Color(0, 0, 0, 0.35f);
  value->outlineWidth = 4;
  home->bestScoreTxt = value;
}
}  // namespace

void HomeSceneBuilder::Build() {
  GameObject* canvas = ui::Canvas("Home Canvas");
  menu::Backdrop(canvas, 520, 1300, 0.30f);
  // Counted before anything else joins the canvas, so it covers the backdrop's children alone;
  // adding a part above this line would make it count as backdrop.
  const size_t backdropParts = canvas->children().size();
  auto* home = canvas->AddComponent<HomeScene>();
  // Null when no save is loaded, and every figure then starts at 0. The pointer looks into the
  // saved data itself and is used only during this build; no handler captures it.
  const DataGameModel* model = DataGameSave::data ? &*DataGameSave::data : nullptr;
  int gems = model ? model->Gem() : 0;
  float cents = model ? model->Paypal() : 0;

  // The pills are the gem and cash meters, following the balances; the cash one shows only
  // while the cash-reward engine runs.
  GameObject* balances = ui::Node(canvas, "Balances", ui::kTop, {0, kTopBarY}, {1080, kPillSize.y});
  balances->AddComponent<engine::RowLayout>()->spacing = kPillGap;
  engine::Text* gemValue = BalancePill(balances, "GemMeter", RewardArt::Gem(), "", std::to_string(gems),
                                       "HomeScene.OnGem", [home] { home->OnGem(); });
  // The meter goes on the pill, the label's direct parent, so nesting the label deeper would put
  // Gems on the wrong object.
  gemValue->gameObject()->parent()->AddComponent<Gems>()->valueTxt = gemValue;
  // Two decimals are always shown, so one and a half dollars reads $1.50.
  engine::Text* cashValue = BalancePill(balances, "PaypalMeter", RewardArt::Coin(), "$",
                                        fmt::format("${:.2f}", CurrencyHelper::Dollars(cents)), "HomeScene.OnPaypal",
                                        [home] { home->OnPaypal(); });
  GameObject* cashPill = cashValue->gameObject()->parent();
  cashPill->AddComponent<Paypals>()->valueTxt = cashValue;
  auto* hider = canvas->AddComponent<BtnsHider>();
  // Only the cash pill is listed, so the gem pill is not subject to this hider.
  hider->activatingObject = {cashPill};
  hider->delay = 0.2f;

  menu::Logo(canvas, kLogoAt);
  BestScore(canvas, model ? model->bestScore : 0, home);

  // The centres lie at -330 + 90 = -240 and -330 - 110 = -440. Half heights of 105 and 60 fill 165
  // of those 200 units, leaving a gap of 35. Both branches name the new-game button PlayButton and
  // call OnPlay.
  if (KeptGameSave::IsKept()) {
    // The kept game comes first; a new one is the smaller choice beneath it.
    menu::StyledButton(canvas, "ContinueButton", "\u25B6 CONTINUE", menu::kContinueStyle, ui::kCentre,
                       {0, kPlayY + 90}, {680, 210}, "HomeScene.OnContinue", [home] { home->OnContinue(); });
    menu::StyledButton(canvas, "PlayButton", "NEW GAME", menu::kNewGameStyle, ui::kCentre, {0, kPlayY - 110},
                       {440, 120}, "HomeScene.OnPlay", [home] { home->OnPlay(); });
  } else {
    menu::StyledButton(canvas, "PlayButton", "\u25B6 PLAY", menu::kPlayStyle, ui::kCentre, {0, kPlayY},
                       {640, 230}, "HomeScene.OnPlay", [home] { home->OnPlay(); });
  }
  RoundButton(canvas, "SettingButton", "\u2699", "SETTINGS", -170, "HomeScene.OnSetting", [home] { home->OnSetting(); });
  RoundButton(canvas, "ShareButton", "\u2764", "SHARE", 170, "HomeScene.OnShare", [home] { home->OnShare(); });
  // Runs once the content is on the canvas; the count keeps the backdrop filling the whole screen
  // while the rest makes room for the banner.
  BannerRoom::Leave(canvas, backdropParts);
  PopupPrefabs::AddLayers();
}
