// Every screen and popup the player reaches, looked over by the driver's layout check: each
// text fits its box, no text runs into a button, and no two buttons overlap or touch.
#include "support/GameHarness.h"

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
    {"Home with a game to continue",
     {"press PopupSettingPlay.OnHome", "wait 3", "press HomeScene.OnPlay", "wait 3", "drag tray 2,2", "wait 2",
      "press PlayScene.OnPause", "wait 1", "press PopupSettingPlay.OnHome", "wait 3"}},
    {"pause popup of the continued game", {"press HomeScene.OnContinue", "wait 3", "press PlayScene.OnPause", "wait 1"}},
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
