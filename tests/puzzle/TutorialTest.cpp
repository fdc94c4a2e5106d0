// The guided first game, played through the driver's pointer path: only the expected move
// goes through, the four moves end in a merge and the completion panel, finishing is kept in
// the save, and a tutorial left half-way starts again.

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/EventSystem.h"
#include "persistence/DataGameSave.h"
#include "puzzle/GeneratePieces.h"
#include "puzzle/Tutorials.h"
#include "puzzle/TwoPiece.h"
#include "support/GameHarness.h"
#include "support/TutorialMoves.h"
#include "support/FileText.h"

using persistence::DataGameSave;
using puzzle::GeneratePieces;
using puzzle::TutorialStep;
using puzzle::TutorialStepName;
using puzzle::Tutorials;
using puzzle::TwoPiece;

namespace {
using Rows = std::vector<std::string>;

}  // namespace

class Tutorial : public GameHarness {
 protected:
  // Plays the right moves up to `step`; `settle` replaces the wait after the last one.
  void Reach(TutorialStep step, const char* settle = nullptr) {
    int last = static_cast<int>(step) - 1;
    for (int i = 0; i <= last; ++i) {
      Ok(kTutorialMoves[i].line);
      Ok(i == last && settle ? settle : kTutorialMoves[i].settle);
    }
    ASSERT_EQ(StepName(), TutorialStepName(step));
  }
  std::string StepName() { return State()["tutorialStep"].get<std::string>(); }
  bool HandShown() {
    auto* t = Tutorials::Instance();
    return t && t->hand && t->hand->activeInHierarchy();
  }
  std::string SavedFile() {
    return FileText(DataFile("datagame"));
  }
};

// A move the current step does not ask for changes nothing, and the hand shows the move again.
struct WrongMove {
  TutorialStep step;
  const char* settle;  // nullptr: wait until the step's move is armed
  const char* line;
};

class TutorialWrongMove : public Tutorial, public ::testing::WithParamInterface<WrongMove> {};

TEST_P(TutorialWrongMove, IsRefusedAndTheStepStays) {
  const WrongMove& c = GetParam();
  Reach(c.step, c.settle);
  const Rows board = BoardRows();
  const auto tray = State()["tray"];
  Ok(c.line);
  Ok("wait 1");
  EXPECT_EQ(StepName(), TutorialStepName(c.step));
  EXPECT_EQ(BoardRows(), board);
  EXPECT_EQ(State()["tray"], tray);
  EXPECT_TRUE(HandShown());
}

INSTANTIATE_TEST_SUITE_P(
    Steps, TutorialWrongMove,
    ::testing::Values(WrongMove{TutorialStep::Move_Dice_1, nullptr, "drag tray 0,0"},
                      WrongMove{TutorialStep::Move_Dice_1, nullptr, "drag tray 2,3"},
                      WrongMove{TutorialStep::Move_Dice_1, nullptr, "drag tray off"},
                      WrongMove{TutorialStep::Move_Dice_2_1, nullptr, "drag tray 3,2"},
                      // By its second die onto the first die's cell: the first die lands one cell left.
                      WrongMove{TutorialStep::Move_Dice_2_1, nullptr, "drag tray2 3,1"},
                      // A tap in a drag step turns nothing and skips nothing.
                      WrongMove{TutorialStep::Move_Dice_2_1, nullptr, "tap tray"},
                      WrongMove{TutorialStep::Move_Dice_2_1, nullptr, "press Arrows.OnTurn"},
                      WrongMove{TutorialStep::Click_Dice_1_2, nullptr, "drag tray 2,3"},
                      // Before the first tap loop has ended.
                      WrongMove{TutorialStep::Click_Dice_1_2, "wait 2.5", "tap tray"},
                      WrongMove{TutorialStep::Move_Dice_1_2, nullptr, "drag tray 3,3"},
                      WrongMove{TutorialStep::Move_Dice_1_2, nullptr, "tap tray"},
                      WrongMove{TutorialStep::Move_Dice_1_2, nullptr, "press Arrows.OnTurn"}));

// The hand points at the turn arrow: a tap on it is the tap the step asks for.
TEST_F(Tutorial, TheTurnArrowTurnsThePairInTheTapStep) {
  Reach(TutorialStep::Click_Dice_1_2);
  Ok("press Arrows.OnTurn");
  Ok("wait 1.2");
  EXPECT_EQ(StepName(), TutorialStepName(TutorialStep::Move_Dice_1_2));
  EXPECT_EQ(State()["tray"]["rotation"], 270);
  Ok("drag tray 2,3");
  Ok("wait 2.5");
  EXPECT_EQ(StepName(), TutorialStepName(TutorialStep::Show_Popup));
}

TEST_F(Tutorial, TheFourMovesMergeAndTheGameGoesOnWhenFinished) {
  Reach(TutorialStep::Show_Popup);
  EXPECT_EQ(BoardRows(), (Rows{"00000", "00000", "00020", "02020", "00000"}));
  EXPECT_EQ(State()["tray"]["kind"], "none");
  EXPECT_EQ(SavedFile().find("\"isTutorialDone\":true"), std::string::npos);

  const int score = State()["score"].get<int>();
  Ok("press Tutorials.OnDoneTutorial");
  EXPECT_EQ(StepName(), "Done");
  EXPECT_TRUE(DataGameSave::data->isTutorialDone);
  EXPECT_NE(SavedFile().find("\"isTutorialDone\":true"), std::string::npos);
  // The generator starts afresh: its first piece goes straight into the tray, the next one
  // fills the preview; the dice and the score of the tutorial stay.
  Ok("frames 2");
  const auto state = State();
  EXPECT_NE(state["tray"]["kind"], "none");
  EXPECT_NE(state["next"]["kind"], "none");
  EXPECT_EQ(state["score"].get<int>(), score);
  EXPECT_EQ(BoardRows(), (Rows{"00000", "00000", "00020", "02020", "00000"}));
  auto* t = Tutorials::Instance();
  EXPECT_FALSE(t->completeGo->activeSelf());
  EXPECT_TRUE(t->NextDiceGo->activeSelf());
  for (auto* o : t->allUI) EXPECT_TRUE(o->activeInHierarchy()) << o->name();
  for (auto* o : t->UI_1) EXPECT_TRUE(o->activeInHierarchy()) << o->name();
}

// The preview beside the tray is hidden while the tutorial runs: the tray stands alone in the
// middle under the board, and once it is over the tray and the preview make one row centred
// there again.
TEST_F(Tutorial, TheTrayStandsInTheMiddleUntilThePreviewComesBack) {
  auto middle = [](const engine::Rect& r) { return r.x + r.w / 2; };
  for (const TutorialMove& move : kTutorialMoves) {
    Ok(move.line);
    Ok(move.settle);
    SCOPED_TRACE(StepName());
    auto* t = Tutorials::Instance();
    engine::GameObject* board = engine::GameObject::Find("GameBoardPanel");
    ASSERT_TRUE(t && board);
    const float boardMiddle = middle(board->transform().WorldBounds());
    EXPECT_FALSE(t->NextDiceGo->activeSelf());
    EXPECT_NEAR(middle(t->NextPieceGo->transform().WorldBounds()), boardMiddle, 1);
  }
  Ok("press Tutorials.OnDoneTutorial");
  Ok("frames 2");
  auto* t = Tutorials::Instance();
  const float boardMiddle = middle(engine::GameObject::Find("GameBoardPanel")->transform().WorldBounds());
  const engine::Rect tray = t->NextPieceGo->transform().WorldBounds();
  const engine::Rect preview = t->NextDiceGo->transform().WorldBounds();
  EXPECT_TRUE(t->NextDiceGo->activeInHierarchy());
  EXPECT_NEAR((tray.x + preview.x + preview.w) / 2, boardMiddle, 1) << "the row is centred";
  EXPECT_GT(preview.x, tray.x + tray.w) << "the preview stands beside the tray";
}

TEST_F(Tutorial, GoingHomeFromTheCompletionPanelFinishesIt) {
  Reach(TutorialStep::Show_Popup);
  Ok("press Tutorials.TakeHome");
  Ok("frames 2");
  EXPECT_EQ(State()["scene"], "Home");
  EXPECT_EQ(StepName(), "Done");
  EXPECT_NE(SavedFile().find("\"isTutorialDone\":true"), std::string::npos);
}

TEST_F(Tutorial, QuittingHalfWayStartsItAgainFromTheFirstMove) {
  Reach(TutorialStep::Click_Dice_1_2);
  Ok("app quit");
  Restart();  // the quit notice has saved the game
  EXPECT_NE(SavedFile().find("\"isTutorialDone\":false"), std::string::npos);
  Reach(TutorialStep::Move_Dice_1);
  EXPECT_EQ(BoardRows(), (Rows{"00000", "00000", "00000", "00000", "00000"}));
  EXPECT_EQ(State()["tray"]["values"], nlohmann::json::array({1}));
  Reach(TutorialStep::Move_Dice_2_1);
}

TEST_F(Tutorial, AFinishedPlayerPlaysOnAndCanTakeItAgain) {
  DataGameSave::data->isTutorialDone = true;
  Ok("scene Play");
  Ok("frames 2");
  EXPECT_EQ(StepName(), "Done");
  EXPECT_FALSE(HandShown());
  EXPECT_EQ(engine::GameObject::Find("TutorialLayer"), nullptr) << "no tutorial pieces are built for a finished player";
  EXPECT_NE(State()["tray"]["kind"], "none");

  // The settings' way back in: the tutorial scene, from its first move.
  Ok("scene Home");
  Ok("frames 2");
  Ok("press HomeScene.OnSetting");
  Ok("wait 1");
  Ok("press PopupSetting.OnTutorial");
  Ok("wait 1.2");
  EXPECT_EQ(State()["scene"], "Tutorial");
  EXPECT_FALSE(DataGameSave::data->isTutorialDone);
  EXPECT_EQ(StepName(), "Move_Dice_1");
  EXPECT_EQ(BoardRows(), (Rows{"00000", "00000", "00000", "00000", "00000"}));
  for (int i = 1; i < 5; ++i) {
    Ok(kTutorialMoves[i].line);
    Ok(kTutorialMoves[i].settle);
  }
  Ok("press Tutorials.OnDoneTutorial");
  EXPECT_EQ(StepName(), "Done");
  EXPECT_EQ(State()["scene"], "Tutorial");  // the game goes on where it was played
  EXPECT_TRUE(DataGameSave::data->isTutorialDone);
}

// A finger hides what it holds, so a touch lifts the die above it; a mouse pointer hides
// nothing, so the die's centre stays under it. A release with the die over the glowing cell of
// the first move is accepted, one with the die a cell too high is refused.
struct Gesture {
  engine::PointerSource source;
  float releaseBelowCell;  // reference pixels under the glowing cell's centre
  bool accepted;
};

class TutorialDropOffset : public Tutorial, public ::testing::WithParamInterface<Gesture> {};

TEST_P(TutorialDropOffset, TheDieLandsWhereThePointerSourcePutsIt) {
  const Gesture& g = GetParam();
  Reach(TutorialStep::Move_Dice_1);
  engine::GameObject* die = GeneratePieces::Instance()->currentPiece.get();
  ASSERT_NE(die, nullptr);
  engine::Vec2 from = die->transform().position();
  engine::Vec2 to = engine::GameObject::Find("TileRow3Column3")->transform().position() - engine::Vec2{0, g.releaseBelowCell};
  auto& events = engine::EventSystem::Get();
  events.PointerDown(from, g.source);
  Ok("frames 1");
  for (int i = 1; i <= 10; ++i) {
    events.PointerMove(engine::Lerp(from, to, i / 10.f));
    Ok("frames 1");
  }
  events.PointerUp(to);
  Ok("wait 1");
  EXPECT_EQ(BoardRows()[2], g.accepted ? "00100" : "00000");
  EXPECT_EQ(StepName(), g.accepted ? "Move_Dice_2_1" : "Move_Dice_1");
}

INSTANTIATE_TEST_SUITE_P(
    MouseAndTouch, TutorialDropOffset,
    ::testing::Values(Gesture{engine::PointerSource::Mouse, 0, true}, Gesture{engine::PointerSource::Touch, 0, false},
                      Gesture{engine::PointerSource::Touch, engine::Screen::kPixelsPerUnit, true},
                      Gesture{engine::PointerSource::Mouse, engine::Screen::kPixelsPerUnit, false}));

// The hand's fingertip travels from the die in the tray to the glowing cell: the move it shows
// is one a mouse can copy.
TEST_F(Tutorial, TheHandPointsFromTheDieToTheGlowingCell) {
  // Each drag move: the hand starts on the die the player takes (a pair's first die, wherever
  // a turn has put it) and ends on the cell that die goes to.
  const struct {
    TutorialStep step;
    const char* cell;
  } moves[] = {{TutorialStep::Move_Dice_1, "TileRow3Column3"},
               {TutorialStep::Move_Dice_2_1, "TileRow4Column2"},
               {TutorialStep::Move_Dice_1_2, "TileRow3Column4"}};
  for (const auto& move : moves) {
    SCOPED_TRACE(TutorialStepName(move.step));
    Restart();
    Reach(move.step);
    const engine::Rect cell = engine::GameObject::Find(move.cell)->transform().WorldBounds();
    auto* hand = Tutorials::Instance()->hand;
    bool startedOnTheDie = false, reachedTheCell = false;
    for (int frame = 0; frame < 240; ++frame) {
      Ok("frames 1");
      engine::GameObject* piece = GeneratePieces::Instance()->currentPiece.get();
      ASSERT_NE(piece, nullptr);
      auto* pair = piece->GetComponent<TwoPiece>();
      const engine::Vec2 die = (pair ? pair->piece1 : piece)->transform().position();
      const engine::Vec2 tip = hand->transform().position();
      startedOnTheDie |= (tip - die).Length() < 30;
      reachedTheCell |= cell.Contains(tip);
    }
    EXPECT_TRUE(startedOnTheDie);
    EXPECT_TRUE(reachedTheCell);
  }
}
