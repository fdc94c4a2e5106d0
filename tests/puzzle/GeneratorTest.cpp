// The generator's value lists, its choice of single or pair, and the tray's refills.
#include "puzzle/PlayHarness.h"

#include <map>

#include "engine/backend/Engine.h"
#include "puzzle/GameBoard.h"
#include "puzzle/GeneratePieces.h"
#include "puzzle/NextDices.h"
#include "shell/PlayScene.h"

using persistence::DataGameSave;
using shell::PlayScene;
using puzzle::GameBoard;
using puzzle::GeneratePieces;
using puzzle::NextDices;
using puzzle::levelOne;
using puzzle::levelTwo;

namespace {
// What one run of draws produced, with levels counted from 1. Looking up a level or pair that was
// never drawn gives 0, so the tests can add counts without checking for the key.
struct Draws {
  std::map<int, int> singles;                // level → count
  std::map<std::pair<int, int>, int> pairs;  // (first, second) → count
  int total = 0;
};

// Draws through the running play screen instead of calling the generator directly, so the board
// and the highest merge level influence the choice as they do in play.
class Generator : public PlayHarness {
 protected:
  // Lets the per-frame step choose `n` next pieces, taking each out of the preview.
  Draws Draw(int n) {
    Draws d;
    NextDices* next = PlayScene::Instance()->nextDice;
    for (int i = 0; i < n; ++i) {
      // The frame step fills only an empty preview, so each round has to clear it first.
      next->info.reset();
      engine::Engine::Frame(1 / 60.f);
      // A frame that offers nothing is not counted, so `total` can be less than `n`.
      if (!next->info) continue;
      ++d.total;
      if (next->info->isOnePiece)
        ++d.singles[next->info->value1 + 1];
      else
        ++d.pairs[{next->info->value1 + 1, next->info->value2 + 1}];
    }
    return d;
  }
};
}  // namespace

TEST(GeneratorLists, TheHighestMergeLevelChoosesTheList) {
  // Pairs of highest merge level and list index. From 2 to 6 the index is one less than the level,
  // 7 shares list 5 with 6, and 8 falls back to list 0.
  const std::pair<int, int> cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {4, 3}, {5, 4}, {6, 5}, {7, 5}, {8, 0}};
  for (auto [h, index] : cases) EXPECT_EQ(GeneratePieces::ListIndexFor(h), index) << "H = " << h;
}

TEST_F(Generator, AtTheFirstLevelSinglesAreOnesAndTwosThreeToTwoAndPairsAreOneThenTwo) {
  Draws d = Draw(4000);
  ASSERT_EQ(d.total, 4000);
  int singles = d.singles[1] + d.singles[2];
  EXPECT_EQ(singles + d.pairs[(std::pair{1, 2})], d.total) << "nothing else is ever offered";
  // With 4000 draws the share of singles strays by about 0.008 (one standard deviation), so 0.04
  // leaves five of them. The next check rests on about 2000 singles, where 0.04 is still more than
  // three.
  EXPECT_NEAR(static_cast<double>(singles) / d.total, 0.5, 0.04);
  EXPECT_NEAR(static_cast<double>(d.singles[1]) / singles, 0.6, 0.04);
}

TEST_F(Generator, AtTheTopLevelPairsNeverStartGoldenAndAlwaysRise) {
  GameBoard::Instance()->highestMergeLevelAchieved = 7;
  Draws d = Draw(6000);
  int pairs = 0;
  for (auto& [values, count] : d.pairs) {
    EXPECT_NE(values.first, 7);
    EXPECT_GT(values.second, values.first);
    pairs += count;
  }
  // Shows that the loop above had pairs to check; with none drawn it would pass without testing
  // anything.
  EXPECT_GT(pairs, 2500);
  int singles = d.total - pairs;
  // The list of the seventh level: 15 15 15 15 12 4 1 of 77.
  EXPECT_NEAR(static_cast<double>(d.singles[5]) / singles, 12.0 / 77, 0.03);
  EXPECT_NEAR(static_cast<double>(d.singles[6]) / singles, 4.0 / 77, 0.02);
  // At 1 in 77, some 3000 singles hold about 39 of these, too few for a narrow share but far from
  // none.
  EXPECT_GT(d.singles[7], 0);
}

TEST_F(Generator, OnlySinglesWhenFewCellsAreFreeOrNoTwoFreeCellsTouch) {
  struct Case {
    std::vector<std::string> board;
    bool pairsPossible;
  };
  // The first board has free cells side by side, at 0,0 and 0,1 and again at 3,4 and 4,4, yet
  // allows no pair because only four are free. The third adds a fifth at 2,2 that touches none of
  // them, and that alone makes pairs possible.
  const Case cases[] = {
      {{"00121", "21212", "12121", "21210", "12120"}, false},  // four free cells
      {{"01012", "12121", "21012", "12121", "01210"}, false},  // five, none touching
      {{"00121", "21212", "12012", "21210", "12120"}, true},   // five, some side by side
  };
  for (const Case& c : cases) {
    Board(c.board);
    Draws d = Draw(400);
    EXPECT_EQ(!d.pairs.empty(), c.pairsPossible) << c.board[0];
  }
}

TEST_F(Generator, ADuePairThatNoLongerFitsIsReplacedByASingleAboutASecondLater) {
  Board({"00121", "21212", "12021", "21212", "12121"});
  Ok("fixture tray single 3");
  // Puts the pair into the preview by hand: with just three cells free the generator would not
  // choose one.
  PlayScene::Instance()->nextDice->GeneratePiece(false, levelOne, levelTwo);
  Ok("drag tray 0,0");  // the last two cells side by side are gone
  EXPECT_EQ(State()["tray"]["kind"], "none");
  // Half a second in, the preview already shows the single that replaces the pair, while the tray
  // is still waiting for its refill.
  Ok("wait 0.5");
  EXPECT_EQ(State()["tray"]["kind"], "none");
  EXPECT_EQ(State()["next"]["kind"], "single");
  Ok("wait 1");
  EXPECT_EQ(State()["tray"]["kind"], "single");
}

TEST_F(Generator, TheFirstPieceIsInTheTrayAtOnceAndThePreviewFillsOnTheNextFrame) {
  Ok("scene Play");
  Ok("frames 1");
  EXPECT_NE(State()["tray"]["kind"], "none");
  EXPECT_EQ(State()["next"]["kind"], "none");
  // The preview needs a second frame, because the first one fills only the tray.
  Ok("frames 1");
  EXPECT_NE(State()["next"]["kind"], "none");
}

TEST_F(Generator, DuringTheTutorialTheGeneratorAddsNothing) {
  // Set before the scene is loaded, so that the play screen starts with the tutorial still to do.
  DataGameSave::data->isTutorialDone = false;
  Ok("scene Play");
  // Longer than the refill in the test above takes, so a generator still at work would have shown
  // itself.
  Ok("wait 3");
  // Only the tutorial's own first die, never a drawn piece or a preview.
  const auto state = State();
  EXPECT_EQ(state["tray"]["kind"], "single");
  EXPECT_EQ(state["tray"]["values"], nlohmann::json::array({1}));
  EXPECT_EQ(state["next"]["kind"], "none");
}
