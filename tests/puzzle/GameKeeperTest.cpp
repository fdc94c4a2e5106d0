// The keeper looks at the game every frame but captures it only when something it holds may have
// changed. Each case here changes one thing the kept game holds, in place (no object made,
// moved or destroyed) while the board stands settled, and finds the change on the disk after the
// next frame: a change the keeper's look misses would stay unsaved until some other change.
#include <cstdint>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/platform/SaveWriter.h"
#include "persistence/KeptGameSave.h"
#include "puzzle/GameBoard.h"
#include "puzzle/GamePiece.h"
#include "puzzle/GameStats.h"
#include "puzzle/GeneratePieces.h"
#include "puzzle/NextDices.h"
#include "puzzle/PlayHarness.h"
#include "puzzle/ProgressBars.h"
#include "puzzle/Tile.h"
#include "shell/PlayScene.h"
#include "support/FileText.h"

using persistence::KeptGame;
using persistence::KeptGameSave;
using puzzle::GameBoard;
using puzzle::GamePiece;
using puzzle::GameStats;
using puzzle::GeneratePieces;

namespace {

class GameKeeperTest : public PlayHarness {
 protected:
  // Waits for the writer, then reads the file afresh, so the answer is what a later start would
  // find. An unreadable file fails the test with its reason and gives a default game, which lets
  // the caller go on without touching an empty optional.
  KeptGame OnDisk() {
    engine::SaveWriter::Wait();
    std::string problem;
    auto kept = KeptGameSave::Read(FileText(DataFile(KeptGameSave::FILE_NAME)), problem);
    EXPECT_TRUE(kept) << problem;
    return kept.value_or(KeptGame{});
  }
  // Gives null for a missing tile as well as for an empty one. The cases below use the result
  // directly, relying on the 2 that their board puts at 0,0.
  static GamePiece* DieAt(int row, int column) {
    puzzle::Tile* tile = GameBoard::Instance()->GetTileAt(row, column);
    return tile ? tile->gamePiece() : nullptr;
  }
};

TEST_F(GameKeeperTest, AChangeMadeInPlaceIsOnDiskAfterTheNextFrame) {
  // `change` edits the running game; `kept` tells whether a game read from the disk shows the
  // edit. It has to answer false before the change and true after it.
  struct Case {
    const char* what;
    std::function<void()> change;
    std::function<bool(const KeptGame&)> kept;
  };
  // Levels on the disk count from 1 and 0 is an empty cell: levelFive is kept as 5, and raising
  // the board's 2 gives 3. The turn is kept in quarters, so 180 degrees becomes 2.
  const Case cases[] = {
      {"a die's level", [] { DieAt(0, 0)->SetPieceValue(puzzle::levelFive); },
       [](const KeptGame& g) { return g.levels[0][0] == 5; }},
      {"a die's level raised", [] { DieAt(0, 0)->IncreasePieceValue(); },
       [](const KeptGame& g) { return g.levels[0][0] == 3; }},
      {"a die's stamp", [] { DieAt(0, 0)->SetIdNum(1); },
       [](const KeptGame& g) { return g.stamps[0][0] == 1; }},
      {"a cell let go of its die", [] { GameBoard::Instance()->GetTileAt(0, 0)->SetGamePiece(nullptr); },
       [](const KeptGame& g) { return g.levels[0][0] == 0; }},
      {"the score", [] { GameStats::Instance()->playerScore += 7; },
       [](const KeptGame& g) { return g.score == 7; }},
      {"the gift marks", [] { GameStats::Instance()->ppshowedCounter = 2; },
       [](const KeptGame& g) { return g.giftMarks == 2; }},
      {"the gift bar", [] { shell::PlayScene::Instance()->progressBar->Percent(40); },
       [](const KeptGame& g) { return g.giftPercent == 40; }},
      {"the combo", [] { GameBoard::Instance()->combo = 3; }, [](const KeptGame& g) { return g.combo == 3; }},
      {"the highest merge", [] { GameBoard::Instance()->highestMergeLevelAchieved = 6; },
       [](const KeptGame& g) { return g.highestMergeLevel == 6; }},
      {"the pieces made", [] { GeneratePieces::totalPieces = 900; },
       [](const KeptGame& g) { return g.totalPieces == 900; }},
      {"the preview", [] { shell::PlayScene::Instance()->nextDice->info = puzzle::NextDiceInfo{false, puzzle::levelSix, puzzle::levelSeven}; },
       [](const KeptGame& g) { return g.next.kind == persistence::KeptPiece::Kind::Pair && g.next.values[0] == 6 && g.next.values[1] == 7; }},
      {"the tray's turn", [] { GeneratePieces::Instance()->currentPiece->transform().localRotation = 180; },
       [](const KeptGame& g) { return g.tray.quarterTurns == 2; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Rebuilt for each case, since the change made by the case before is still in the game.
    Board({"20000", "00000", "00000", "00000", "00000"});
    // The last case turns this piece, so the tray must not be empty.
    Ok("fixture tray pair 1 3");
    Ok("frames 2");
    // The score case adds 7 and expects exactly 7, so it has to start from zero.
    GameStats::Instance()->playerScore = 0;
    Ok("wait 1");
    ASSERT_EQ(OnDisk().levels[0][0], 2) << "the settled board is kept";
    // A value that was on the disk already would let the case pass without any new capture.
    ASSERT_FALSE(c.kept(OnDisk())) << "the case changes something";
    // Taken just before the change and compared after the frame. If an object were made, moved or
    // destroyed in between, that could have set off the capture, and the case would prove nothing
    // about a change in place.
    const uint64_t tree = engine::World::Get().treeVersion();
    c.change();
    // One frame only: with more, a look that notices the change late would go unseen.
    Ok("frames 1");
    ASSERT_EQ(engine::World::Get().treeVersion(), tree) << "nothing else was made, moved or destroyed meanwhile";
    EXPECT_TRUE(c.kept(OnDisk()));
  }
}

}  // namespace
