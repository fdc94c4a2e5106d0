// Merge chains driven through the driver's pointer path: pieces are dragged from the tray.
#include "puzzle/PlayHarness.h"


namespace {
using Rows = std::vector<std::string>;

struct GroupCase {
  std::string name;
  Rows board;       // before the drop
  std::string drop; // the cell the single levelOne die goes to
  Rows after;       // once the chain is over
  int score;
};

void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.name; }

class MergeChain : public PlayHarness, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(MergeChain, GroupsMergeIntoTheNewestDieWithTheirBonuses) {
  const GroupCase& c = GetParam();
  Board(c.board);
  Ok("fixture tray single 1");
  Ok("drag tray " + c.drop);
  Ok("wait 2");
  EXPECT_EQ(BoardRows(), c.after);
  EXPECT_EQ(Score(), c.score);
}

// The snake of cells (4,0) (4,1) (4,2) (4,3) (4,4) (3,4) (3,3) holds groups of 3 to 7.
INSTANTIATE_TEST_SUITE_P(
    Board, MergeChain,
    ::testing::Values(
        GroupCase{"LShapeMerges", {"00000", "00000", "00000", "10000", "10000"}, "4,1",
                  {"00000", "00000", "00000", "00000", "02000"}, 10},
        GroupCase{"CornersDoNotTouch", {"00000", "00000", "00000", "10100", "00000"}, "4,1",
                  {"00000", "00000", "00000", "10100", "01000"}, 0},
        GroupCase{"ThreeNoBonus", {"00000", "00000", "00000", "00000", "11000"}, "4,2",
                  {"00000", "00000", "00000", "00000", "00200"}, 10},
        GroupCase{"FourPaysCombination1", {"00000", "00000", "00000", "00000", "11100"}, "4,3",
                  {"00000", "00000", "00000", "00000", "00020"}, 110},
        GroupCase{"FivePaysCombination2", {"00000", "00000", "00000", "00000", "11110"}, "4,4",
                  {"00000", "00000", "00000", "00000", "00002"}, 210},
        GroupCase{"SixPaysCombination3", {"00000", "00000", "00000", "00000", "11111"}, "3,4",
                  {"00000", "00000", "00000", "00002", "00000"}, 310},
        GroupCase{"SevenPaysNone", {"00000", "00000", "00000", "00001", "11111"}, "3,3",
                  {"00000", "00000", "00000", "00020", "00000"}, 10},
        GroupCase{"NewestInTheMiddle", {"00000", "00000", "10100", "00000", "00000"}, "2,1",
                  {"00000", "00000", "02000", "00000", "00000"}, 10}),
    [](const auto& info) { return info.param.name; });
}  // namespace

using MergeOrder = PlayHarness;

TEST_F(MergeOrder, TwoGroupsOfOnePlacementMergeLowestFirstWithTheComboOnTheSecond) {
  // The pair (1, 3) lands on (2,1)-(2,2): a group of four levelOne dice and one of three levelThree.
  Board({"01300", "01300", "10000", "00000", "00000"});
  Ok("fixture tray pair 1 3");
  Ok("drag tray 2,1");
  Ok("frames 24");  // 0.4 s: the first merge has scored, the second has not begun
  EXPECT_EQ(Score(), 110) << "the levelOne group of four merges first";
  Ok("wait 2");
  EXPECT_EQ(Score(), 110 + 50 + 200);
  EXPECT_EQ(BoardRows(), (Rows{"00000", "00000", "02400", "00000", "00000"}));
}

TEST_F(MergeOrder, AGoldenMergeClearsItsBlockClippedInACorner) {
  Board({"07200", "73000", "00000", "00000", "00000"});
  Ok("fixture tray single 7");
  Ok("drag tray 0,0");
  Ok("frames 45");  // slides, scoring, the rise: the golden die is there
  EXPECT_EQ(BoardRows()[0], "70200");
  Ok("wait 1");
  EXPECT_EQ(BoardRows(), (Rows{"00200", "00000", "00000", "00000", "00000"}));
  EXPECT_EQ(Score(), 500);
}

// The last free cell of a checkerboard filled: a die that merges with nothing ends the game
// about 0.1 s after the placement (the check loop's pause), one that merges does not.
struct LastCellCase {
  std::string name;
  int die;              // the tray die dropped on (4,4)
  bool gameOver;
  std::string lastRow;  // once the chain is over
};

void PrintTo(const LastCellCase& c, std::ostream* os) { *os << c.name; }

class LastCell : public PlayHarness, public ::testing::WithParamInterface<LastCellCase> {};

TEST_P(LastCell, EndsTheGameOnlyWhenNothingMerges) {
  const LastCellCase& c = GetParam();
  const auto gameOverPopup = [this] { return State()["popups"] == nlohmann::json::array({"PopupGameOver"}); };
  Board({"12121", "21212", "12121", "21212", "12120"});
  Ok("fixture tray single " + std::to_string(c.die));
  Ok("drag tray 4,4");
  Ok("frames 3");
  EXPECT_FALSE(gameOverPopup()) << "not before the check loop's pause";
  Ok("frames 6");
  EXPECT_EQ(gameOverPopup(), c.gameOver) << "about 0.1 s after the placement";
  Ok("wait 2");
  EXPECT_EQ(State()["popups"], c.gameOver ? nlohmann::json::array({"PopupGameOver"}) : nlohmann::json::array());
  EXPECT_EQ(BoardRows()[4], c.lastRow);
}

INSTANTIATE_TEST_SUITE_P(Checkerboard, LastCell,
                         ::testing::Values(LastCellCase{"ADieThatMergesWithNothing", 3, true, "12123"},
                                           LastCellCase{"ADieThatMerges", 2, false, "12103"}),
                         [](const auto& info) { return info.param.name; });

TEST_F(MergeOrder, CellsOfSlidingDiceRefuseDrops) {
  Board({"00000", "00000", "00000", "00000", "11000"});
  Ok("fixture tray single 1");
  Ok("drag tray 4,2");
  Ok("fixture tray single 3");
  Ok("drag tray 4,0");  // its die is still sliding into (4,2)
  EXPECT_EQ(State()["tray"]["values"], nlohmann::json::array({3}));
  Ok("wait 2");
  EXPECT_EQ(BoardRows()[4], "00200");
}
