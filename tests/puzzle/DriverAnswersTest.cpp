// What `drag` and `tap` answer: whether the game took the piece or turned the pair, checked
// against the board and the tray the state report shows afterwards.
#include "puzzle/PlayHarness.h"

namespace {
using Rows = std::vector<std::string>;

struct AnswerCase {
  std::string name;
  Rows board;
  std::string tray;     // a "fixture tray" line
  std::string before;   // run first; "" for none
  std::string action;   // the drag or tap
  bool done;            // the answer's "placed" or "turned"
};

// GoogleTest finds this by argument type and prints the case's name instead of its raw bytes.
void PrintTo(const AnswerCase& c, std::ostream* os) { *os << c.name; }

// PlayHarness already supplies the test base class, so only the parameter interface is added.
class DriverAnswers : public PlayHarness, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(DriverAnswers, SayWhetherThePieceWasPlacedOrTurned) {
  const AnswerCase& c = GetParam();
  Board(c.board);
  Ok(c.tray);
  if (!c.before.empty()) {
    Ok(c.before);
    // Gives a popup opened by `before` time to appear.
    Ok("wait 1");
  }
  // Taken after `before` and ahead of the action, so any difference below comes from the action
  // alone.
  const Rows board = BoardRows();
  const auto tray = State()["tray"];
  const bool isDrag = c.action.rfind("drag", 0) == 0;
  const auto answer = Run(c.action);
  // "ok" says that the command ran; a refused piece still answers ok, with "placed" false.
  ASSERT_EQ(answer.value("ok", false), true) << answer.dump();
  ASSERT_TRUE(answer.contains(isDrag ? "placed" : "turned")) << answer.dump();
  EXPECT_EQ(answer[isDrag ? "placed" : "turned"], c.done) << answer.dump();
  if (isDrag) {
    EXPECT_EQ(BoardRows() != board, c.done) << "a placed piece is on the board, a refused one is not";
  } else {
    // A tap may change the tray's rotation but must leave the board alone.
    EXPECT_EQ(State()["tray"]["rotation"] != tray["rotation"], c.done);
    EXPECT_EQ(BoardRows(), board);
  }
}

const Rows kEmpty = {"00000", "00000", "00000", "00000", "00000"};
// The taken cell is 2,2, the one the drag aims at.
const Rows kCentreTaken = {"00000", "00000", "00300", "00000", "00000"};

// A pair covers the target cell and the one to its right. Dropped on 2,3 it takes columns 3 and 4,
// the last of five; on 2,4 it would need a column 5, so it is refused. The popup cases repeat
// moves that succeed without the popup, which shows that the popup is what blocks them.
INSTANTIATE_TEST_SUITE_P(
    Play, DriverAnswers,
    ::testing::Values(
        AnswerCase{"DieOntoAnEmptyCell", kEmpty, "fixture tray single 1", "", "drag tray 2,2", true},
        AnswerCase{"DieOntoATakenCell", kCentreTaken, "fixture tray single 1", "", "drag tray 2,2", false},
        AnswerCase{"DieOffTheBoard", kEmpty, "fixture tray single 1", "", "drag tray off", false},
        AnswerCase{"PairThatFits", kEmpty, "fixture tray pair 1 2", "", "drag tray 2,3", true},
        AnswerCase{"PairOverTheLastColumn", kEmpty, "fixture tray pair 1 2", "", "drag tray 2,4", false},
        AnswerCase{"DieUnderThePausePopup", kEmpty, "fixture tray single 1", "press PlayScene.OnPause", "drag tray 2,2",
                   false},
        AnswerCase{"TapOnAPair", kEmpty, "fixture tray pair 1 2", "", "tap tray", true},
        AnswerCase{"TapOnASingleDie", kEmpty, "fixture tray single 1", "", "tap tray", false},
        AnswerCase{"TapUnderThePausePopup", kEmpty, "fixture tray pair 1 2", "press PlayScene.OnPause", "tap tray",
                   false}),
    [](const auto& info) { return info.param.name; });

}  // namespace
