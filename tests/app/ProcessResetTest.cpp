// A reset of the process (what every test's fresh start relies on) puts each value the game
// registered back where it was before the game first started, however far that game went, and
// a game started afresh on an empty data directory then plays exactly as the first one did.
#include <gmock/gmock.h>

#include <span>

#include "engine/core/ProcessReset.h"
#include "support/GameHarness.h"
#include "support/TutorialMoves.h"

namespace {

using ::testing::IsEmpty;
using ::testing::IsSupersetOf;

class ProcessReset : public GameHarness {
 protected:
  // Loading, home, the guided moves up to their completion card, then the pause popup over the
  // board: the scene, the popup stack and its flags, the hooks, the cash engine and the tray
  // have all moved. Answers the state at the completion card.
  nlohmann::json PlayIntoTheTutorial() {
    Ok("wait 7.5");
    Ok("press HomeScene.OnPlay");
    Ok("wait 1.5");
    for (const TutorialMove& move : std::span(kTutorialMoves).subspan(1)) {
      Ok(move.line);
      Ok(move.settle);
    }
    nlohmann::json state = State();
    Ok("press Tutorials.OnDoneTutorial");
    Ok("key back");
    Ok("wait 1");
    return state;
  }

  void ResetAndEmptyTheDataDirectory() {
    engine::Engine::ResetAll();
    const std::filesystem::path dir = std::filesystem::path(DataFile("datagame")).parent_path();
    for (const auto& entry : std::filesystem::directory_iterator(dir)) std::filesystem::remove_all(entry);
  }
};

TEST_F(ProcessReset, EveryRegisteredValueIsBackAtEachResetAndTheNextGamePlaysAsTheFirst) {
  const nlohmann::json first = PlayIntoTheTutorial();
  ASSERT_EQ(first["tutorialStep"], "Show_Popup");
  EXPECT_THAT(engine::ProcessReset::Unreset(),
              IsSupersetOf({"Scenes::Current", "Popups::Stacks", "ShellHooks::newGame", "FxSdk::fxStatus"}))
      << "the game moved these, so the check below has something to catch";

  for (int round = 0; round < 2; ++round) {
    ResetAndEmptyTheDataDirectory();
    EXPECT_THAT(engine::ProcessReset::Unreset(), IsEmpty()) << "after reset " << round + 1;
    Restart();
    EXPECT_EQ(PlayIntoTheTutorial(), first) << "game " << round + 2;
  }
}

}  // namespace
