// What the simulated player reads off the screen must be what the driver's state reports: a
// popup, a full-screen advert or an alert missed would make the bot wait out its loops or press
// into nothing, and its runs would no longer be those of a player.
#include <string>

#include "OnScreen.h"
#include "engine/platform/NativeAlert.h"
#include "support/GameHarness.h"

namespace {

class OnScreenTest : public GameHarness {
 protected:
  // Each popup class the state lists is seen, and one it does not list is not.
  void ExpectSameAsState(const std::string& absent) {
    const nlohmann::json state = State();
    for (const auto& name : state["popups"]) EXPECT_TRUE(sim::OnScreen::Popup(name.get<std::string>())) << name;
    EXPECT_FALSE(sim::OnScreen::Popup(absent));
    EXPECT_EQ(sim::OnScreen::Advert(), state["advert"] != "none") << state["advert"];
    EXPECT_EQ(sim::OnScreen::Alert(), !state["alerts"].empty()) << state["alerts"];
  }
};

TEST_F(OnScreenTest, SeesThePopupsTheAdvertAndTheAlertsTheStateReports) {
  Ok("wait 7.5");
  ASSERT_EQ(State()["scene"], "Home");
  ExpectSameAsState("PopupGiftReward");
  Ok("press HomeScene.OnPlay");
  Ok("wait 1.5");
  for (const char* move : {"drag tray 2,2", "wait 2.2", "drag tray 3,1", "wait 3.6", "tap tray", "wait 1.2",
                           "drag tray 2,3", "wait 2.5", "press Tutorials.OnDoneTutorial", "frames 2"})
    Ok(move);
  MergeUntilAPopupOpens();
  ASSERT_EQ(Popups(), nlohmann::json::array({"PopupGiftReward"}));
  ExpectSameAsState("PopupGameOver");
  EXPECT_FALSE(sim::OnScreen::Advert());
  // The video plays over the gift's popup.
  Ok("ad complete");
  Ok("press PopupGiftReward.OnCollect");
  Ok("frames 2");
  EXPECT_TRUE(sim::OnScreen::Advert());
  ExpectSameAsState("PopupGameOver");
  Ok("wait 7.5");
  EXPECT_FALSE(sim::OnScreen::Popup("PopupGiftReward"));
  ExpectSameAsState("PopupGiftReward");
  // An alert as the game raises one, until its button is pressed.
  engine::NativeAlert::Show("Network", "Try again later.");
  EXPECT_TRUE(sim::OnScreen::Alert());
  ExpectSameAsState("PopupGiftReward");
  Ok("alert ok");
  EXPECT_FALSE(sim::OnScreen::Alert());
  ExpectSameAsState("PopupGiftReward");
}

}  // namespace
