// A new player's whole first run, through the driver as a player plays it: the loading screen,
// home, the guided first moves, a game to a full board, the game-over popup with the new best,
// home again, and a second start that remembers the best score and the finished tutorial.
#include <span>

#include "support/GameHarness.h"
#include "support/TutorialMoves.h"

namespace {

class FirstRun : public GameHarness {
 protected:
  std::string Scene() { return State()["scene"].get<std::string>(); }
  std::string Step() { return State()["tutorialStep"].get<std::string>(); }
};

TEST_F(FirstRun, FromLoadingThroughTheTutorialToGameOverAndBack) {
  Ok("wait 3.5");
  EXPECT_EQ(Scene(), "Loading");
  Ok("wait 4");
  ASSERT_EQ(Scene(), "Home");
  EXPECT_EQ(State()["bestScore"], 0);

  Ok("press HomeScene.OnPlay");
  Ok("wait 1.5");
  ASSERT_EQ(Scene(), "Play");
  ASSERT_EQ(Step(), "Move_Dice_1");
  // The four guided moves, each once the hand has shown it.
  for (const TutorialMove& move : std::span(kTutorialMoves).subspan(1)) {
    Ok(move.line);
    Ok(move.settle);
  }
  ASSERT_EQ(Step(), "Show_Popup");
  Ok("press Tutorials.OnDoneTutorial");
  EXPECT_EQ(Step(), "Done");
  Ok("frames 2");
  const int score = State()["score"].get<int>();
  EXPECT_GT(score, 0) << "the tutorial's merge scored";

  // Play on to a full board: the last free cell filled without a merge ends the game.
  Ok("fixture board 1 2 3 4 5 2 3 4 5 6 3 4 5 6 1 4 5 6 1 2 5 6 1 2 0");
  Ok("fixture tray single 3");
  Ok("drag tray 4,4");
  Ok("wait 3");
  auto state = State();
  EXPECT_EQ(state["popups"], nlohmann::json::array({"PopupGameOver"}));
  EXPECT_EQ(state["bestScore"], score) << "a new best";

  Ok("press PopupGameOver.OnHomeClick");
  Ok("wait 1.5");
  EXPECT_EQ(Scene(), "Home");
  EXPECT_TRUE(State()["popups"].empty());

  Ok("app quit");
  Restart();
  Ok("wait 7.5");
  ASSERT_EQ(Scene(), "Home");
  EXPECT_EQ(State()["bestScore"], score);
  Ok("press HomeScene.OnPlay");
  Ok("wait 1.5");
  EXPECT_EQ(Step(), "Done");
  EXPECT_NE(State()["tray"]["kind"], "none") << "a finished player's game starts at once";
}

}  // namespace
