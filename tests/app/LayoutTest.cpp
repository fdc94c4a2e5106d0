// Every screen and popup the player reaches, looked over by the driver's layout check: each
// text fits its box, no text runs into a button, and no two buttons overlap or touch.
#include "persistence/DataGameSave.h"
#include "support/GameHarness.h"

using persistence::DataGameSave;

namespace {
// The lines that bring up each screen or popup in turn, from a first start.
struct Stop {
  const char* what;
  std::vector<const char*> lines;
};

const std::vector<Stop> kStops = {
    {"Loading", {"frames 30"}},
    {"Home", {"wait 10"}},
    {"settings popup", {"press HomeScene.OnSetting", "wait 1"}},
    {"Home again", {"press PopupSetting.OnClose", "wait 1"}},
    {"tutorial move 1", {"scene Play", "wait 1.2"}},
    {"tutorial move 2", {"drag tray 2,2", "wait 2.2"}},
    {"tutorial move 3", {"drag tray 3,1", "wait 3.6"}},
    {"tutorial move 4", {"tap tray", "wait 1.2"}},
    {"tutorial's completion card", {"drag tray 2,3", "wait 2.5"}},
    {"Play mid-game", {"press Tutorials.OnDoneTutorial", "wait 1"}},
    {"pause popup", {"press PlayScene.OnPause", "wait 1"}},
    {"Home with a game to continue", {"press PopupSettingPlay.OnHome", "wait 3"}},  // the game after the tutorial
    {"pause popup of the continued game",
     {"press HomeScene.OnContinue", "wait 3", "drag tray 0,0", "wait 2", "press PlayScene.OnPause", "wait 1"}},
    {"game over with a new best",
     {"press PopupSettingPlay.OnClose", "wait 1", "fixture board 1 2 3 4 5 2 3 4 5 6 3 4 5 6 1 4 5 6 1 2 5 6 1 2 0",
      "fixture tray single 3", "drag tray 4,4", "wait 4"}},
};
}  // namespace

using Layout = GameHarness;

TEST_F(Layout, EveryScreenAndPopupFitsItsTextsAndKeepsItsButtonsApart) {
  for (const Stop& stop : kStops) {
    for (const char* line : stop.lines) Ok(line);
    auto answer = Run("layout");
    ASSERT_TRUE(answer["faults"].is_array()) << stop.what;
    EXPECT_TRUE(answer["faults"].empty()) << stop.what << ": " << answer["faults"].dump(2);
  }
  EXPECT_EQ(State()["popups"], nlohmann::json::array({"PopupGameOver"}));
  EXPECT_EQ(State()["bestScore"], State()["score"]) << "the game over shows a new best";
}

// The balances the economy's screens are looked over with: a new player's, and the largest a
// meter must show ($99,999.99 and 9,999,999 gems).
struct Balances {
  const char* what;
  int cents, gems;
};

class EconomyLayout : public GameHarness, public ::testing::WithParamInterface<Balances> {};

// The economy's screens and popups, once the cash features are open: the gift offered when the
// gift bar fills (first: the rules offer no gift once so much cash has been collected), Play
// with its meters, the power-up shop, Home with its meters, the cash-out list, its address form
// and the accepted order, the gem exchange and its form, and the invite popup.
TEST_P(EconomyLayout, EveryEconomyScreenFitsItsTextsAndKeepsItsButtonsApart) {
  const Balances& balances = GetParam();
  const std::string gems = "fixture gems " + std::to_string(balances.gems);
  const std::string cash = "fixture cash " + std::to_string(balances.cents);
  const std::vector<Stop> stops = {
      {"PopupPowerUp", {"press ProgressBars.showPowerUP", "wait 1"}},
      {"Home", {"press PopupPowerUp.OnClose", "wait 1", "scene Home", "wait 1"}},
      {"PopupPaypal", {"press HomeScene.OnPaypal", "wait 1"}},
      {"PopupPaypalRedeem", {"press PopupPaypalCell.OnRedeem 0", "wait 1"}},
      {"PopupCongratulationPaypal",
       {"type PopupPaypalRedeem.emailInput player@example.com", "press PopupPaypalRedeem.OnRedeem", "wait 2"}},
      {"PopupPaypal", {"press PopupCongratulationPaypal.OnOK", "wait 1"}},
      {"PopupExchange", {"press PopupPaypal.OnClose", "wait 1", gems.c_str(), "press HomeScene.OnGem", "wait 1"}},
      {"PopupExchangeRedeem", {"press PopupExchangeRedeemCell.OnRedeem 0", "wait 1"}},
      {"PopupInvite",
       {"press PopupExchangeRedeem.OnClose", "wait 1", "press PopupExchange.OnClose", "wait 1",
        "press HomeScene.OnSetting", "wait 1", "press PopupSetting.OnInvite", "wait 1"}},
  };
  WaitForCashFeatures();
  DataGameSave::data->isTutorialDone = true;
  Ok("scene Play");
  Ok("wait 1.5");
  const auto look = [this](const std::string& what) {
    auto answer = Run("layout");
    ASSERT_TRUE(answer["faults"].is_array()) << what;
    EXPECT_TRUE(answer["faults"].empty()) << what << ": " << answer["faults"].dump(2);
  };
  // Merges of three until the gift bar offers a gift.
  MergeUntilAPopupOpens();
  ASSERT_EQ(State()["popups"], nlohmann::json::array({"PopupGiftReward"}));
  Ok(cash);
  Ok(gems);
  Ok("wait 1");
  look("PopupGiftReward");
  Ok("press PopupGiftReward.OnNoThanks");
  Ok("wait 4");  // its interstitial ends by itself headless
  ASSERT_EQ(State()["advert"], "none");
  look("Play");
  for (const Stop& stop : stops) {
    for (const char* line : stop.lines) Ok(line);
    const auto popups = State()["popups"];
    ASSERT_EQ(popups.empty() ? "Home" : popups.back(), stop.what);
    look(stop.what);
  }
}

INSTANTIATE_TEST_SUITE_P(Balances, EconomyLayout,
                         ::testing::Values(Balances{"NewPlayer", 1200, 6000}, Balances{"Largest", 9999999, 9999999}),
                         [](const auto& info) { return std::string(info.param.what); });
