// The golden merge's celebration, played as a player plays it: three golden dice merge, a burst,
// the chime, a shake of the board and a rumble come first, and the 3 × 3 block clears after, as
// before, with its score.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/Audio.h"
#include "engine/platform/Haptics.h"
#include "puzzle/GameBoard.h"
#include "puzzle/PlayHarness.h"
#include "support/RecordingRumbler.h"

namespace {
using Rows = std::vector<std::string>;

class GoldenMerge : public PlayHarness {
 protected:
  void SetUp() override {
    PlayHarness::SetUp();
    RecordingRumbler::Install(rumbles);
  }
  static engine::GameObject* BoardPanel() { return engine::GameObject::Find("GameBoardPanel"); }
  static bool Heard(const std::string& clip) {
    const auto& plays = engine::Audio::RecentPlays();
    return std::any_of(plays.begin(), plays.end(), [&](const engine::AudioPlay& p) { return p.clip == clip; });
  }
  std::vector<RecordingRumbler::Played> rumbles;
};

TEST_F(GoldenMerge, CelebratesBeforeTheBlockClearsAndEndsAsBefore) {
  // A golden die dropped between two golden dice, in a block full of other dice; the 4s outside
  // the block stay.
  Board({"00000", "01230", "47074", "03210", "00000"});
  Ok("fixture tray single 7");
  const engine::Vec2 rest = BoardPanel()->transform().anchoredPosition;
  Ok("drag tray 2,2");

  std::optional<int> burstAt, chimeAt, shakeAt, clearedAt, backAt;
  for (int frame = 0; frame < 150 && !clearedAt; ++frame) {
    Ok("frames 1");
    if (!burstAt && engine::GameObject::Find("Golden Burst")) {
      burstAt = frame;
      EXPECT_EQ(BoardRows(), (Rows{"00000", "01230", "40704", "03210", "00000"}))
          << "the golden die still stands in its full block";
      ASSERT_TRUE(engine::GameObject::Find("Rays")) << "gold rays";
      EXPECT_EQ(engine::GameObject::Find("Golden Burst")->parent(), engine::GameObject::Find("TileRow3Column3"))
          << "over the golden die's cell";
    }
    if (!chimeAt && Heard("GoldenChime")) chimeAt = frame;
    const engine::Vec2 at = BoardPanel()->transform().anchoredPosition;
    const bool off = at.x != rest.x || at.y != rest.y;
    if (!shakeAt && off) shakeAt = frame;
    if (shakeAt && !backAt && !off) backAt = frame;
    if (BoardRows()[2] == "40004") clearedAt = frame;
  }
  ASSERT_TRUE(burstAt && chimeAt && shakeAt && clearedAt) << "every part of the celebration, and the clear";
  EXPECT_EQ(*chimeAt, *burstAt);
  EXPECT_LE(*shakeAt, *burstAt + 1);
  // The clear waits as it always has: 0.75 s after the golden score.
  EXPECT_NEAR(*clearedAt - *burstAt, 45, 2);
  ASSERT_TRUE(backAt) << "the board came to rest";
  EXPECT_LT(*backAt, *clearedAt) << "the shake is short: over before the clear";
  ASSERT_EQ(rumbles.size(), 1u);
  EXPECT_EQ(rumbles.front().strength, 1.0f) << "a strong rumble, the golden one";

  Ok("wait 2");
  EXPECT_EQ(BoardRows(), (Rows{"00000", "00000", "40004", "00000", "00000"}));
  EXPECT_EQ(Score(), 500);
  EXPECT_EQ(BoardPanel()->transform().anchoredPosition.x, rest.x);
  EXPECT_EQ(BoardPanel()->transform().anchoredPosition.y, rest.y);
  EXPECT_FALSE(engine::GameObject::Find("Golden Burst")) << "the burst is gone";
}

TEST_F(GoldenMerge, TwoCelebrationsAtOnceLeaveTheBoardWhereItWas) {
  // Two golden groups completed one right after the other, far apart: their shakes overlap.
  Board({"07000", "70000", "00000", "00007", "00070"});
  const engine::Vec2 rest = BoardPanel()->transform().anchoredPosition;
  Ok("fixture tray single 7");
  Ok("drag tray 0,0");
  Ok("fixture tray single 7");
  Ok("drag tray 4,4");
  Ok("frames 24");
  const engine::Vec2 during = BoardPanel()->transform().anchoredPosition;
  EXPECT_TRUE(during.x != rest.x || during.y != rest.y) << "shaking";
  Ok("wait 3");
  EXPECT_EQ(BoardRows(), (Rows{"00000", "00000", "00000", "00000", "00000"}));
  EXPECT_EQ(Score(), 1000);
  EXPECT_EQ(rumbles.size(), 2u);
  EXPECT_EQ(BoardPanel()->transform().anchoredPosition.x, rest.x);
  EXPECT_EQ(BoardPanel()->transform().anchoredPosition.y, rest.y);
}

}  // namespace
