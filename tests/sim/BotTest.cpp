// The simulated player's picture of a move must be the game's: each case drops a piece through the
// pointer path and compares the settled board with what the bot predicted.
#include <gtest/gtest.h>

#include "Bot.h"
#include "puzzle/PlayHarness.h"

namespace {

sim::Grid GridOf(const std::vector<std::string>& rows) {
  sim::Grid g{};
  for (int r = 0; r < sim::kSide; ++r)
    for (int c = 0; c < sim::kSide; ++c) g[r][c] = rows[r][c] - '0';
  return g;
}

class BotMatchesGameTest : public PlayHarness {};

TEST_F(BotMatchesGameTest, PredictedBoardIsTheSettledBoard) {
  struct Case {
    const char* what;
    std::vector<std::string> board;
    int first, second;  // the tray piece; second 0 for a single die
    int taps;           // turns of the pair before the drop
    int row, column;
  };
  const Case cases[] = {
      {"no merge", {"00000", "00000", "00100", "00000", "00000"}, 2, 0, 0, 4, 4},
      {"three in a row", {"00000", "00000", "11000", "00000", "00000"}, 1, 0, 0, 2, 2},
      {"L shape", {"00000", "00000", "30000", "30000", "00000"}, 3, 0, 0, 3, 1},
      {"chain of two merges", {"00000", "02200", "11000", "00000", "00000"}, 1, 0, 0, 2, 2},
      {"three sixes make a golden die", {"00000", "00000", "06600", "00000", "00000"}, 6, 0, 0, 2, 3},
      {"golden dice clear their block", {"00010", "01700", "00270", "00020", "00000"}, 7, 0, 0, 1, 3},
      {"golden clear in a corner", {"77000", "10000", "00000", "00000", "00000"}, 7, 0, 0, 0, 2},
      {"pair: both dice merge", {"00000", "22000", "00000", "33000", "00000"}, 2, 3, 1, 1, 2},
      {"turned pair", {"00000", "00000", "00000", "00040", "00040"}, 4, 5, 2, 2, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Board(c.board);
    if (c.second) Ok("fixture tray pair " + std::to_string(c.first) + " " + std::to_string(c.second));
    else Ok("fixture tray single " + std::to_string(c.first));
    for (int i = 0; i < c.taps; ++i) Ok("tap tray");
    const int turns = State()["tray"]["rotation"].get<int>() / 90;
    int merges = 0;
    const sim::Grid expected = sim::Bot::Resolve(GridOf(c.board), {c.first, c.second, turns}, {c.row, c.column, turns, false}, merges);
    Ok("drag tray " + std::to_string(c.row) + "," + std::to_string(c.column));
    Ok("wait 4");
    std::vector<std::string> rows = BoardRows();
    sim::Grid actual = GridOf(rows);
    EXPECT_EQ(actual, expected) << rows[0] << "/" << rows[1] << "/" << rows[2] << "/" << rows[3] << "/" << rows[4];
    // Any popup a merge opened (a gift) is closed for the next case.
    while (!State()["popups"].empty()) {
      if (Run("press PopupGiftReward.OnNoThanks").value("ok", false)) Ok("wait 3");  // and its interstitial
      else break;
    }
  }
}

TEST(BotChoiceTest, SkillAndErrorRateShapeTheChoice) {
  const sim::Grid board = GridOf({"11000", "00000", "00000", "00000", "00000"});
  const sim::TrayPiece one{1, 0, 0};
  int merging = 0, fumbles = 0;
  sim::Bot expert(1, 0, 3);
  for (int i = 0; i < 200; ++i) {
    const auto m = expert.Choose(board, one);
    ASSERT_TRUE(m);
    int merges = 0;
    sim::Bot::Resolve(board, one, *m, merges);
    merging += merges > 0;
  }
  EXPECT_EQ(merging, 200);  // the only merging cell is (0, 2), and a skilled bot always takes it
  sim::Bot clumsy(1, 0.25, 4);
  for (int i = 0; i < 2000; ++i) fumbles += clumsy.Choose(board, one)->fumble;
  EXPECT_NEAR(fumbles / 2000.0, 0.25, 0.04);
  sim::Bot full(1, 0, 5);
  EXPECT_FALSE(full.Choose(GridOf({"12121", "21212", "12121", "21212", "12121"}), one));
}

}  // namespace
