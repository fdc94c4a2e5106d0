// The back and turn keys, pressed through the driver as the window passes them on, screen by
// screen: what each does is one row of the table.
#include "persistence/DataGameSave.h"
#include "support/GameHarness.h"

using persistence::DataGameSave;

namespace {
struct Row {
  const char* setup;  // brings up the screen, "" for none
  const char* key;
  nlohmann::json popups;  // shown afterwards, top last
  int rotation;           // of the tray's piece afterwards; -1: not looked at
};
}  // namespace

class Keyboard : public GameHarness {
 protected:
  void SetUp() override {
    GameHarness::SetUp();
    Ok("wait 10");
    DataGameSave::data->isTutorialDone = true;
  }
};

TEST_F(Keyboard, BackClosesTheTopPopupElsePausesOrAsksToLeaveAndTurnTurnsAPair) {
  using nlohmann::json;
  const Row rows[] = {
      {"", "back", json::array({"PopupYesNo"}), -1},                       // Home: asks to leave
      {"", "back", json::array(), -1},                                     // ... and back again says no
      {"press HomeScene.OnSetting", "back", json::array(), -1},            // a popup closes
      {"scene Play", "back", json::array({"PopupSettingPlay"}), -1},       // Play: pauses
      {"", "back", json::array(), -1},                                     // ... and closes the pause
      {"fixture tray pair 1 2", "turn", json::array(), 270},               // a pair turns a quarter
      {"", "turn", json::array(), 180},
      {"fixture tray single 3", "turn", json::array(), 0},                 // a single die does not
      {"fixture board 1 2 3 4 5 2 3 4 5 6 3 4 5 6 1 4 5 6 1 2 5 6 1 2 0", "", json::array(), -1},
      {"drag tray 4,4", "back", json::array({"PopupGameOver"}), -1},       // the game over asks for a choice
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.setup) + " / " + row.key);
    if (*row.setup) Ok(row.setup);
    Ok("wait 1");
    if (*row.key) Ok(std::string("key ") + row.key);
    Ok("wait 1");
    auto state = State();
    EXPECT_EQ(state["popups"], row.popups);
    if (row.rotation >= 0) EXPECT_EQ(state["tray"]["rotation"], row.rotation);
  }
  EXPECT_FALSE(Run("key up")["ok"]);
}
