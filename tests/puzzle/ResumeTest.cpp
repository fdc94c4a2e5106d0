// Keeping the game in progress across a closed app, driven as a player would: the board, tray,
// score and gift bar come back through CONTINUE, a chain cut short merges on, and what must not
// be kept (a tutorial, an ended game, an unreadable file) is not offered.
#include <filesystem>
#include <fstream>
#include <set>
#include <span>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "persistence/DataGameSave.h"
#include "persistence/KeptGameSave.h"
#include "puzzle/GameStats.h"
#include "puzzle/PlayHarness.h"
#include "support/FileText.h"
#include "support/TutorialMoves.h"

using persistence::DataGameSave;
using persistence::KeptGameSave;

namespace {

// Dice on the board and in the tray.
int CountDice(const nlohmann::json& state) {
  int dice = static_cast<int>(state["tray"]["values"].size());
  for (const auto& row : state["board"])
    for (const auto& cell : row) dice += cell.get<int>() > 0;
  return dice;
}

class ResumeTest : public PlayHarness {
 protected:
  void SetUp() override {
    PlayHarness::SetUp();
    // The finished tutorial is on the disk, as for any returning player.
    DataGameSave::SaveToLocal();
  }
  // The app dies (nothing more is saved) and the player comes back to the home screen.
  void KillAndComeBack() {
    Restart();
    Ok("scene Home");
    Ok("frames 2");
  }
  // A player who has not finished the tutorial, and has no kept game, comes back and plays.
  void NewPlayerPlays() {
    DataGameSave::data->isTutorialDone = false;
    DataGameSave::SaveToLocal();
    std::filesystem::remove(DataFile(KeptGameSave::FILE_NAME));
    KillAndComeBack();
    Ok("press HomeScene.OnPlay");
  }
  void Continue() {
    Ok("press HomeScene.OnContinue");
    Ok("frames 2");
  }
  static void ExpectSameGame(const nlohmann::json& after, const nlohmann::json& before) {
    for (const char* key : {"board", "tray", "next", "score", "giftPercent"}) EXPECT_EQ(after[key], before[key]) << key;
    EXPECT_EQ(CountDice(after), CountDice(before));
  }
  std::string OnDisk(const std::string& name) const {
    return FileText(engine::DataDir::File(name));
  }
};

TEST_F(ResumeTest, AGameLeftMidwayComesBackThroughContinue) {
  Board({"11000", "00000", "00000", "00000", "00000"});
  Ok("fixture tray single 1");
  Ok("drag tray 0,2");
  Ok("wait 2");
  Ok("fixture tray pair 3 4");
  Ok("tap tray");
  Ok("frames 2");
  const nlohmann::json before = State();
  ASSERT_GT(before["score"].get<int>(), 0);
  ASSERT_GT(before["giftPercent"].get<int>(), 0);
  ASSERT_EQ(before["tray"]["rotation"], 270);
  EXPECT_EQ(before["keptGame"], true);

  KillAndComeBack();
  EXPECT_EQ(State()["keptGame"], true);
  Continue();
  ExpectSameGame(State(), before);

  // The continued game goes on and is kept again.
  Ok("drag tray 2,2");
  Ok("wait 2");
  const nlohmann::json later = State();
  EXPECT_EQ(later["board"][2][2], 3);
  KillAndComeBack();
  Continue();
  ExpectSameGame(State(), later);
}

TEST_F(ResumeTest, PowerUpsWaitingInTheirSlotsComeBackAndStillWork) {
  DataGameSave::data->Gem(5000);
  Ok("ad complete");
  for (int item : {1, 3}) {  // the golden die for gems, then the row clear for a video
    Ok("press ProgressBars.showPowerUP");
    Ok("wait 0.5");
    Ok("press PopupPowerUp.OnItem_" + std::to_string(item));
    Ok("wait 10");
  }
  Board({"00000", "12120", "00000", "00000", "00000"});
  Ok("frames 2");
  const nlohmann::json before = State();
  ASSERT_EQ(before["slots"], (nlohmann::json{"bomb", "none", "horizontal"}));

  KillAndComeBack();
  Continue();
  const nlohmann::json resumed = State();
  ExpectSameGame(resumed, before);
  EXPECT_EQ(resumed["slots"], before["slots"]);
  Ok("drag slot3 1,4");  // the row clear empties row 1
  Ok("wait 1");
  EXPECT_EQ(BoardRows()[1], "00000");
  EXPECT_EQ(State()["slots"], (nlohmann::json{"bomb", "none", "none"}));
}

TEST_F(ResumeTest, AChainCutShortMergesOnFromTheSettledBoard) {
  // A 1 between "11" and "22": the ones merge into a 2, which merges with the twos into a 3.
  auto setUp = [this] {
    Ok("scene Play");
    Ok("frames 2");
    Board({"11022", "00000", "00000", "00000", "00000"});
    Ok("fixture tray single 1");
    Ok("frames 2");
  };
  setUp();
  Ok("drag tray 0,2");
  Ok("wait 3");
  const nlohmann::json uninterrupted = State();
  ASSERT_EQ(uninterrupted["board"][0], (nlohmann::json{0, 0, 3, 0, 0}));

  struct Cut {
    double seconds;       // after the drop
    bool lostTheDrop;     // the app died before the board first settled
  };
  for (Cut cut : {Cut{0.05, true}, Cut{0.35, true}, Cut{0.65, false}, Cut{1.5, false}}) {
    SCOPED_TRACE(cut.seconds);
    setUp();
    const nlohmann::json beforeDrop = State();
    Ok("drag tray 0,2");
    Ok("wait " + std::to_string(cut.seconds));
    const nlohmann::json atDeath = State();
    KillAndComeBack();
    Continue();
    Ok("wait 3");
    const nlohmann::json resumed = State();
    if (cut.lostTheDrop) {
      ExpectSameGame(resumed, beforeDrop);
    } else {
      EXPECT_EQ(resumed["board"], uninterrupted["board"]) << "no die lost or doubled";
      EXPECT_EQ(resumed["score"], uninterrupted["score"]) << "the rest of the chain scores as it would have";
      EXPECT_EQ(resumed["tray"], atDeath["tray"]);
    }
  }
}

TEST_F(ResumeTest, PauseAndFocusLossPutTheGameOnDiskBeforeTheyReturn) {
  for (const char* notice : {"app pause", "app focus-lost"}) {
    SCOPED_TRACE(notice);
    Board({"00000", "00000", "00400", "00000", "00000"});
    Ok("fixture tray single 6");
    Ok(notice);  // no frame in between: the notice itself must keep and wait
    std::string problem;
    auto kept = KeptGameSave::Read(OnDisk(KeptGameSave::FILE_NAME), problem);
    ASSERT_TRUE(kept) << problem;
    EXPECT_EQ(kept->levels[2][2], 4);
    EXPECT_EQ(kept->tray.values[0], 6);
    Ok("app resume");
    Ok("app focus-gained");
  }
}

TEST_F(ResumeTest, AnEndedGameIsNotOfferedAgain) {
  Board({"12345", "61234", "56123", "45612", "34560"});
  Ok("fixture tray single 7");
  Ok("frames 2");
  ASSERT_EQ(State()["keptGame"], true);
  Ok("drag tray 4,4");
  Ok("wait 2");
  ASSERT_EQ(State()["popups"], nlohmann::json{"PopupGameOver"});
  EXPECT_EQ(State()["keptGame"], false);
  EXPECT_FALSE(std::filesystem::exists(DataFile(KeptGameSave::FILE_NAME)));
  KillAndComeBack();
  EXPECT_EQ(State()["keptGame"], false);
  EXPECT_EQ(Run("press HomeScene.OnContinue")["ok"], false) << "no CONTINUE on the home screen";
  Ok("press HomeScene.OnPlay");
}

// Each kept game that does not read back is set aside as it was, with its reason in the log, and
// the new game's saves never overwrite it.
TEST_F(ResumeTest, AnUnreadableKeptGameIsMovedAsideAndANewGameStarts) {
  const std::string good = KeptGameSave::Write(*KeptGameSave::Load());
  auto with = [&](const std::string& from, const std::string& to) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    return text;
  };
  const std::pair<std::string, const char*> cases[] = {
      {"{\"board\":[[1,2", "not valid JSON"},
      {with("\"tray\":{\"kind\":\"", "\"tray\":{\"kind\":7,\"was\":\""), "member \"tray\" has no kind"},
      {with("\"next\":{\"kind\":\"", "\"next\":{\"kind\":[],\"was\":\""), "member \"next\" has no kind"},
  };
  const auto dir = std::filesystem::path(DataFile("")).parent_path();
  std::set<std::filesystem::path> aside;
  std::string errors;
  engine::Log::SetCaptureHook([&](engine::LogLevel level, const std::string& line) {
    if (level == engine::LogLevel::Error) errors += line + "\n";
  });
  for (const auto& [text, reason] : cases) {
    SCOPED_TRACE(text);
    Board({"33000", "00000", "00000", "00000", "00000"});
    Ok("frames 2");
    std::ofstream(DataFile(KeptGameSave::FILE_NAME), std::ios::trunc) << text;
    KillAndComeBack();
    EXPECT_EQ(State()["keptGame"], true);
    Continue();
    Ok("wait 1");
    EXPECT_EQ(BoardRows()[0], "00000") << "a new game";
    EXPECT_EQ(State()["tray"]["values"].size() > 0, true);
    EXPECT_EQ(State()["keptGame"], true) << "the new game is kept";
    std::vector<std::filesystem::path> added;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
      if (entry.path().filename().string().starts_with("game.json.bad.") && aside.insert(entry.path()).second)
        added.push_back(entry.path());
    EXPECT_EQ(added.size(), 1u) << "set aside";
    if (!added.empty()) EXPECT_EQ(FileText(added.back()), text) << "as it was";
    EXPECT_NE(OnDisk(KeptGameSave::FILE_NAME), text);
    EXPECT_THAT(errors, ::testing::HasSubstr(std::string("is unusable (") + reason));
  }
  engine::Log::SetCaptureHook(nullptr);
}

TEST_F(ResumeTest, TheTutorialsBoardIsNeverKept) {
  NewPlayerPlays();
  Ok("wait 3");
  ASSERT_NE(State()["tutorialStep"], "Done");
  ASSERT_GT(CountDice(State()), 0) << "the tutorial has put its dice out";
  Ok("app pause");
  EXPECT_EQ(State()["keptGame"], false);
  EXPECT_FALSE(std::filesystem::exists(DataFile(KeptGameSave::FILE_NAME)));
}

// The tutorial's last move leaves a board that the new player's first game goes on from: that
// game is kept like any other, from the completion panel's button on.
TEST_F(ResumeTest, TheFirstGameAfterTheTutorialIsKept) {
  NewPlayerPlays();
  Ok("wait 1.5");
  for (const TutorialMove& move : std::span(kTutorialMoves).subspan(1)) {
    Ok(move.line);
    Ok(move.settle);
  }
  ASSERT_EQ(State()["tutorialStep"], "Show_Popup");
  Ok("press Tutorials.OnDoneTutorial");
  Ok("frames 2");
  for (const char* cell : {"0,0", "4,0"}) {
    EXPECT_EQ(Run(std::string("drag tray ") + cell)["placed"], true) << cell;
    Ok("wait 2");
  }
  const nlohmann::json before = State();
  Ok("press PlayScene.OnPause");
  Ok("wait 0.5");
  Ok("press PopupSettingPlay.OnHome");
  Ok("wait 1.5");
  ASSERT_EQ(State()["scene"], "Home");
  EXPECT_EQ(State()["keptGame"], true);
  EXPECT_TRUE(std::filesystem::exists(DataFile(KeptGameSave::FILE_NAME)));

  KillAndComeBack();
  Continue();
  ExpectSameGame(State(), before);
}

}  // namespace
