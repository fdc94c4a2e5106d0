// The game-over and pause popups, driven through the automation driver as a player would.

#include <algorithm>
#include <string>
#include <vector>

#include "app/art/PopupArt.h"
#include "engine/platform/Audio.h"
#include "persistence/DataGameSave.h"
#include "puzzle/GameStats.h"
#include "puzzle/PlayHarness.h"
#include "puzzle/PopupGameOver.h"
#include "puzzle/PopupSettingPlay.h"
#include "shell/Scenes.h"

using persistence::DataGameSave;
using shell::Popups;
using shell::SceneName;
using shell::Scenes;
using puzzle::GameStats;
using puzzle::PopupGameOver;
using puzzle::PopupSettingPlay;

namespace {

// Adds to PlayHarness a way to end a game with a chosen score and a press that may be refused.
// Popups are read through their static `_Instance`, which stays null until the popup is first
// made.
class PopupPlayTest : public PlayHarness {
 protected:
  // Fills the board but one corner and drops a die there that merges with nothing.
  void EndTheGame(int score) {
    // No two neighbouring cells are equal, and the free corner (4,4) touches only a 2 and a 6, so
    // the 7 fills the board without merging.
    Board({"12345", "61234", "56123", "45612", "34560"});
    Ok("fixture tray single 7");
    // Set before the drop, because the drop ends the game and the popup then shows this score; a
    // die that merges with nothing adds no points.
    if (auto* stats = GameStats::Instance()) stats->playerScore = score;
    Ok("drag tray 4,4");
  }
  // Uses Run instead of Ok, so a refused press comes back as false and does not fail the test; a
  // reply without "ok" counts as refused too.
  bool Pressed(const std::string& handler) { return Run("press " + handler).value("ok", false); }
};

TEST_F(PopupPlayTest, GameOverBestScoreBadgeAndCountUp) {
  struct Case {
    int best, score;
    bool badge;
    const char* bestShown;
  };
  // 120 against a best of 500 keeps 500 and hides the badge; 340 against 100 becomes the new best
  // and shows it.
  for (Case c : {Case{500, 120, false, "500"}, Case{100, 340, true, "340"}}) {
    SCOPED_TRACE(c.score);
    // The previous case left a full board under an open popup, so each case loads the scene
    // afresh.
    Ok("scene Play");
    Ok("frames 2");
    DataGameSave::data->bestScore = c.best;
    EndTheGame(c.score);
    // The game ends about 0.1 s after the drop, so by now the popup exists but its panel is still
    // hidden.
    Ok("wait 0.8");
    EXPECT_EQ(Popups(), nlohmann::json::array({"PopupGameOver"}));
    PopupGameOver* popup = PopupGameOver::_Instance.get();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->rootPanel->activeSelf()) << "the banner plays first";
    EXPECT_FALSE(Pressed("PopupGameOver.OnPlay"));
    Ok("wait 2");
    EXPECT_TRUE(popup->rootPanel->activeSelf());
    EXPECT_EQ(popup->newBestGo->activeSelf(), c.badge);
    EXPECT_EQ(popup->bestScoreTxt->text, c.bestShown);
    EXPECT_EQ(popup->scoreTxt->text, std::to_string(c.score));
    EXPECT_EQ(DataGameSave::data->bestScore, std::max(c.best, c.score));
  }
}

TEST_F(PopupPlayTest, PlayAgainStartsAnEmptyBoard) {
  EndTheGame(90);
  Ok("wait 3");
  // Needs the long wait above: the button can't be pressed during the banner and does nothing
  // during the show animation.
  Ok("press PopupGameOver.OnPlay");
  Ok("frames 2");
  auto state = State();
  EXPECT_EQ(state["scene"], "Play");
  EXPECT_EQ(state["popups"], nlohmann::json::array());
  // The scene is Play before and after, so the empty board is what shows that a new game began.
  EXPECT_EQ(BoardRows(), (std::vector<std::string>{"00000", "00000", "00000", "00000", "00000"}));
}

TEST_F(PopupPlayTest, GameOverPlayWaitsForTheAnimationHomeDoesNot) {
  EndTheGame(10);
  // Steps frame by frame to catch the panel as it appears, giving up after 600 frames; `_Instance`
  // is tested first because it is null until the popup is made.
  for (int i = 0; i < 600 && !(PopupGameOver::_Instance && PopupGameOver::_Instance->rootPanel->activeSelf()); ++i)
    Ok("frames 1");
  Ok("wait 0.2");  // the panel is visible, its show animation runs
  // Without this, a show animation that had already ended would make the next check meaningless.
  ASSERT_TRUE(State()["isAnimating"].get<bool>());
  Ok("press PopupGameOver.OnPlay");
  Ok("frames 2");
  EXPECT_EQ(State()["popups"], nlohmann::json::array({"PopupGameOver"})) << "play again waits for the animation";
  Ok("press PopupGameOver.OnHomeClick");
  Ok("frames 2");
  EXPECT_EQ(Scenes::Current, SceneName::Home);
}

// A toggle pressed during the show animation does nothing; afterwards sound flips the master
// volume and the picture, and a reopened popup shows the current state.
TEST_F(PopupPlayTest, PauseTogglesIgnoreAnimationAndPersistAcrossReopen) {
  Ok("press PlayScene.OnPause");
  Ok("wait 0.2");
  ASSERT_TRUE(State()["isAnimating"].get<bool>());
  Ok("press PopupSettingPlay.OnSound");
  EXPECT_EQ(DataGameSave::data->soundVolume, 1);
  Ok("wait 0.6");
  PopupSettingPlay* popup = PopupSettingPlay::_Instance.get();
  ASSERT_NE(popup, nullptr);
  // Sound starts at 1, so three presses give 0, 1, 0 and leave it off for the reopened popup to
  // show.
  for (int expected : {0, 1, 0}) {
    Ok("press PopupSettingPlay.OnSound");
    EXPECT_EQ(DataGameSave::data->soundVolume, expected);
    EXPECT_EQ(engine::Audio::MasterVolume(), static_cast<float>(expected));
    EXPECT_EQ(popup->soundImg->sprite, PopupArt::SwitchSprite(expected == 1));
  }
  Ok("press PopupSettingPlay.OnVibration");
  EXPECT_EQ(DataGameSave::data->vibrationVolume, 0);
  Ok("press PopupSettingPlay.OnClose");
  Ok("wait 0.5");
  EXPECT_EQ(Popups(), nlohmann::json::array());
  Ok("press PlayScene.OnPause");
  Ok("wait 0.6");
  EXPECT_EQ(PopupSettingPlay::_Instance.get(), popup) << "the popup is made once per scene";
  EXPECT_EQ(popup->soundImg->sprite, PopupArt::SwitchSprite(false));
  EXPECT_EQ(popup->vibrationImg->sprite, PopupArt::SwitchSprite(false));
  // Never pressed, so it must still be on while the other two are off.
  EXPECT_EQ(popup->notificationImg->sprite, PopupArt::SwitchSprite(true));
}

// Sound turned back on is heard even in a game that started with sound off.
TEST_F(PopupPlayTest, SoundOnRestoresChannelsOfAGameStartedSilent) {
  // Silences the channels themselves, so the press has to bring them back as well as the master
  // volume.
  for (auto channel : {engine::AudioChannel::Music, engine::AudioChannel::Effect})
    engine::Audio::SetVolume(channel, 0);
  DataGameSave::data->soundVolume = 0;
  Ok("press PlayScene.OnPause");
  Ok("wait 0.6");
  Ok("press PopupSettingPlay.OnSound");
  EXPECT_EQ(engine::Audio::EffectiveVolume(engine::AudioChannel::Effect), 1);
  EXPECT_EQ(engine::Audio::EffectiveVolume(engine::AudioChannel::Music), 1);
}

TEST_F(PopupPlayTest, PauseHomeKeepsTheGameAndNewGameAsksFirst) {
  Ok("scene Play");
  Ok("frames 2");
  Board({"10000", "00000", "00000", "00000", "00000"});
  Ok("frames 2");
  Ok("press PlayScene.OnPause");
  Ok("wait 0.2");
  Ok("press PopupSettingPlay.OnHome");  // during the show animation: ignored
  Ok("frames 2");
  EXPECT_EQ(Scenes::Current, SceneName::Play);
  // Lets the show animation finish; until then OnHome is ignored.
  Ok("wait 0.6");
  Ok("press PopupSettingPlay.OnHome");
  Ok("frames 2");
  EXPECT_EQ(Scenes::Current, SceneName::Home);
  EXPECT_EQ(Popups(), nlohmann::json::array());
  EXPECT_EQ(State()["keptGame"], true);
  Ok("press HomeScene.OnContinue");
  Ok("frames 2");
  EXPECT_EQ(BoardRows()[0], "10000") << "home kept the game";

  // 900 beats the best of 100, so the last check can tell whether the abandoned game's score was
  // saved.
  if (auto* stats = GameStats::Instance()) stats->playerScore = 900;
  DataGameSave::data->bestScore = 100;
  Ok("press PlayScene.OnPause");
  Ok("wait 0.8");
  Ok("press PopupSettingPlay.OnNewGame");
  Ok("wait 0.8");
  EXPECT_EQ(Popups(), (nlohmann::json{"PopupSettingPlay", "PopupYesNo"}));
  EXPECT_EQ(Scenes::Current, SceneName::Play);
  EXPECT_EQ(BoardRows()[0], "10000") << "nothing is lost before the answer";
  Ok("press PopupYesNo.OnNo");
  Ok("wait 0.8");
  // Braces around one string make a one-element JSON array, which is the shape of the popup list.
  EXPECT_EQ(Popups(), nlohmann::json{"PopupSettingPlay"});
  EXPECT_EQ(BoardRows()[0], "10000");

  // Answering no left the pause popup open, so it can be pressed again without OnPause.
  Ok("press PopupSettingPlay.OnNewGame");
  Ok("wait 0.8");
  Ok("press PopupYesNo.OnYes");
  Ok("frames 2");
  EXPECT_EQ(Scenes::Current, SceneName::Play);
  EXPECT_EQ(Popups(), nlohmann::json::array());
  EXPECT_EQ(BoardRows()[0], "00000");
  EXPECT_EQ(State()["bestScore"], 900) << "the lost game's score counts first";
}

}  // namespace
