#include "engine/core/Time.h"
#include "puzzle/GameStats.h"
#include "puzzle/PlayHarness.h"
#include "shell/Popups.h"
#include "shell/Scenes.h"

using shell::Popups;
using shell::SceneName;
using shell::Scenes;
using puzzle::GameStats;

namespace {

struct ScenesTest : PlayHarness {};

// Both switches empty the popup stack and restore the time scale; only ChangeScene resets the
// score, before the next scene is loaded at the end of the frame.
TEST_F(ScenesTest, ChangeSceneResetsTheScoreAndForcedKeepsIt) {
  for (bool forced : {false, true}) {
    SCOPED_TRACE(forced ? "ChangeSceneForced" : "ChangeScene");
    GameStats* stats = GameStats::Instance();
    ASSERT_NE(stats, nullptr);
    stats->playerScore = 120;
    Ok("press PlayScene.OnPause");  // the in-play settings popup
    ASSERT_EQ(State()["popups"].size(), 1u);
    engine::Time::timeScale = 0;
    forced ? Scenes::ChangeSceneForced(SceneName::Loading) : Scenes::ChangeScene(SceneName::Loading);
    EXPECT_EQ(stats->playerScore, forced ? 120 : 0);
    EXPECT_TRUE(Popups::Stacks.empty());
    EXPECT_EQ(engine::Time::timeScale, 1);
    EXPECT_EQ(Scenes::Current, SceneName::Loading);
    Scenes::ChangeScene(SceneName::Play);
    Ok("frames 2");
    EXPECT_EQ(State()["scene"], "Play");
    EXPECT_TRUE(State()["popups"].empty());
    EXPECT_EQ(Scenes::Current, SceneName::Play);
  }
}

TEST_F(ScenesTest, DriverSceneCommandGoesThroughTheSwitcher) {
  Ok("scene Loading");
  EXPECT_EQ(Scenes::Current, SceneName::Loading);
  EXPECT_EQ(State()["scene"], "Loading");
  EXPECT_EQ(Run("scene MainMenu")["ok"], false);
}

}  // namespace
