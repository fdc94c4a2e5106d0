// The play screen's sounds, heard as a player plays: picking a piece up, placing it, a drop that
// goes nowhere, turning a pair and a merge.
#include <string>
#include <vector>

#include "engine/platform/Audio.h"
#include "puzzle/PlayHarness.h"

namespace {

class PlaySounds : public PlayHarness {
 protected:
  // The clips started by the given lines, in order.
  std::vector<std::string> Heard(const std::vector<std::string>& lines) {
    const size_t before = engine::Audio::RecentPlays().size();
    for (const auto& line : lines) Ok(line);
    std::vector<std::string> clips;
    const auto& plays = engine::Audio::RecentPlays();
    for (size_t i = before; i < plays.size(); ++i) clips.push_back(plays[i].clip);
    return clips;
  }
};

TEST_F(PlaySounds, EachMoveHasItsSound) {
  const struct {
    const char* tray;
    std::vector<std::string> lines;
    std::vector<std::string> heard;
  } cases[] = {
      {"fixture tray single 4", {"drag tray 0,0", "wait 1"}, {"Pick", "Drop"}},
      {"fixture tray single 4", {"drag tray off", "wait 1"}, {"Pick", "Wrong"}},
      {"fixture tray pair 1 2", {"tap tray", "frames 1"}, {"Swap"}},
      {"fixture tray single 1", {"drag tray 4,2", "wait 1.5"}, {"Pick", "Drop", "Collect"}},
      {"fixture tray pair 1 2", {"drag tray 2,2", "wait 1"}, {"Pick", "Drop"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines.front());
    Board({"00000", "00000", "00000", "00000", "11000"});
    Ok(c.tray);
    EXPECT_EQ(Heard(c.lines), c.heard);
  }
}

}  // namespace
