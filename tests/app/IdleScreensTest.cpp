// A game at rest lets its window sleep: on Home and on Play between moves nothing asks for
// frames at the full rate. Something that animates for ever (a pulse, a spinner) left on one of
// these screens would keep an idle window drawing 60 frames a second.
#include <cmath>

#include "engine/core/FrameRequests.h"
#include "engine/platform/Http.h"
#include "persistence/DataGameSave.h"
#include "support/GameHarness.h"

using persistence::DataGameSave;

namespace {

class IdleScreens : public GameHarness {
 protected:
  // Runs frames until the game needs none at the full rate; the seconds that took.
  double Settle() {
    double seconds = 0;
    while (seconds < 30 && (engine::FrameRequests::SecondsUntilDue() <= 0 || engine::Http::InFlight() > 0)) {
      Ok("frames 1");
      seconds += 1 / 60.0;
    }
    return seconds;
  }
};

TEST_F(IdleScreens, HomeAndPlayBetweenMovesWaitOnNothingButTimers) {
  Ok("wait 10");
  ASSERT_EQ(State()["scene"], "Home");
  EXPECT_LT(Settle(), 1) << "Home keeps asking for frames";
  EXPECT_GT(engine::FrameRequests::SecondsUntilDue(), 0.1) << "Home at rest";

  DataGameSave::data->isTutorialDone = true;  // the tutorial's hand and rings move all the time
  Ok("scene Play");
  Ok("fixture board 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0");
  Ok("fixture tray single 2");
  Ok("wait 1");
  EXPECT_LT(Settle(), 3) << "Play keeps asking for frames";
  EXPECT_GT(engine::FrameRequests::SecondsUntilDue(), 0.1) << "Play waiting for a move";

  // A drop: the die lands and the score counts up, then all is still again.
  EXPECT_EQ(Run("drag tray 2,2")["placed"], true);
  EXPECT_LT(Settle(), 3) << "Play keeps asking for frames after a move";
  EXPECT_GT(engine::FrameRequests::SecondsUntilDue(), 0.1) << "Play after a move";
}

}  // namespace
