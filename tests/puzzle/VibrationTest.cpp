// The vibration toggle decides whether the game's moments rumble: a merge, the golden merge, and
// the toggle itself turned on. Toggled through the pause popup's button, as a player does.
#include <string>
#include <vector>

#include "puzzle/PlayHarness.h"
#include "shell/Vibration.h"
#include "support/RecordingRumbler.h"

using shell::Rumble;
using shell::Vibration;

namespace {

// One row of the table that drives the test: presses change the toggle first, then the board is
// laid out and the die dropped, and felt lists the expected rumbles in order. An empty felt means
// that nothing at all may rumble.
struct ToggleCase {
  std::string name;
  std::vector<std::string> presses;  // on the pause popup's vibration button
  std::vector<std::string> board;
  int die;                           // dropped on (4,2)
  std::vector<Rumble> felt;
};

// GoogleTest finds this overload through the argument's type, so a failure shows the case's name
// and not a dump of its bytes.
void PrintTo(const ToggleCase& c, std::ostream* os) { *os << c.name; }

class VibrationToggle : public PlayHarness, public ::testing::WithParamInterface<ToggleCase> {};

// Row 4 starts with two 1s, so a 1 dropped on row 4, column 2 makes three in a line.
const std::vector<std::string> kMerge = {"00000", "00000", "00000", "00000", "11000"};
const std::vector<std::string> kGolden = {"00000", "00000", "00000", "00700", "77000"};

TEST_P(VibrationToggle, RumblesOnlyWhileItIsOn) {
  const ToggleCase& c = GetParam();
  std::vector<RecordingRumbler::Played> played;
  // Installed before any press, so that a rumble from the toggle itself is recorded too.
  RecordingRumbler::Install(played);
  if (!c.presses.empty()) {
    Ok("press PlayScene.OnPause");
    Ok("wait 1");
    for (const auto& press : c.presses) Ok(press);
    Ok("press PopupSettingPlay.OnClose");
    Ok("wait 1");
  }
  Board(c.board);
  Ok("fixture tray single " + std::to_string(c.die));
  Ok("drag tray 4,2");
  Ok("wait 2");
  // Fatal on purpose: the loop below indexes felt by the size of played.
  ASSERT_EQ(played.size(), c.felt.size());
  for (size_t i = 0; i < played.size(); ++i) {
    EXPECT_EQ(played[i].strength, c.felt[i].strength) << i;
    EXPECT_EQ(played[i].milliseconds, c.felt[i].milliseconds) << i;
  }
}

// Pressed twice, this turns vibration off silently and then on with a rumble, so the last case
// expects two entries.
const std::string kToggle = "press PopupSettingPlay.OnVibration";

INSTANTIATE_TEST_SUITE_P(
    Moments, VibrationToggle,
    ::testing::Values(ToggleCase{"MergeWhileOn", {}, kMerge, 1, {Vibration::Merge}},
                      ToggleCase{"GoldenMergeWhileOn", {}, kGolden, 7, {Vibration::GoldenMerge}},
                      ToggleCase{"MergeTurnedOff", {kToggle}, kMerge, 1, {}},
                      ToggleCase{"GoldenMergeTurnedOff", {kToggle}, kGolden, 7, {}},
                      ToggleCase{"TurnedOffAndOnAgain", {kToggle, kToggle}, kMerge, 1,
                                 {Vibration::ToggledOn, Vibration::Merge}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
