/*
 * Runs the guided first game as a chain of steps. SetStep wipes the previous step's targets and
 * permissions, then calls the new step's stage. A move or click stage deals a chosen piece,
 * animates the hand and keeps in _onFunc the function that arms the step, setting the cells that
 * Tile checks before a drop. The hand's loop calls that function on each round, which does no harm
 * because it writes the same values again. The last stage saves the finished flag and gives the
 * interface back.
 */
#include "puzzle/Tutorials.h"

#include "engine/core/Screen.h"
#include "engine/core/Tween.h"
#include "persistence/DataGameSave.h"
#include "puzzle/Arrows.h"
#include "puzzle/GeneratePieces.h"
#include "puzzle/NextDices.h"
#include "puzzle/TwoPiece.h"
#include "services/MonoHelper.h"
#include "shell/PlayScene.h"
#include "shell/Scenes.h"

using engine::GameObject;
using engine::Tweens;
using engine::Vec2;
using persistence::DataGameSave;
using shell::PlayScene;
using shell::SceneName;
using shell::Scenes;

namespace puzzle {

namespace {
// With no save loaded, the tutorial counts as not done.
bool ModelSaysDone() { return DataGameSave::data && DataGameSave::data->isTutorialDone; }

void SetShown(GameObject* o, bool shown) {
  if (o) o->SetActive(shown);
}

// Both nodes cover the whole screen, so a moved object stays where it was drawn.
void Reparent(GameObject* o, GameObject* parent) {
  if (o && parent && o->parent() != parent) o->SetParent(parent, true);
}

Vec2 PositionOf(const GameObject* o) { return o ? o->transform().position() : Vec2{0, 0}; }
}  // namespace

void Tutorials::Awake() {
  if (!RegisterSingleton()) return;
  SetShown(fullBackground, false);
  for (GameObject* o : darkBackground) SetShown(o, false);
  SetShown(hand, false);
  _startPositionGo = NextPieceGo;
}

void Tutorials::Start() {
  Scenes::Current = SceneName::Play;
  SetStep(ModelSaysDone() ? TutorialStep::Done : TutorialStep::Move_Dice_1);
}

// Until a step has been chosen, a finished save already answers Done.
TutorialStep Tutorials::Step() {
  if (_step == TutorialStep::NA && ModelSaysDone()) _step = TutorialStep::Done;
  return _step;
}

// Without a tutorial object the save alone answers. An unfinished save then gives NA, which Tile
// still lets through because it finds no instance to ask.
TutorialStep Tutorials::CurrentStep() {
  if (auto* t = Instance()) return t->Step();
  return ModelSaysDone() ? TutorialStep::Done : TutorialStep::NA;
}

void Tutorials::AdvanceIfRunning() {
  auto* t = Instance();
  if (!t) return;
  TutorialStep s = t->Step();
  // Relies on the enumerators being consecutive and in playing order: Show_Popup (5) plus 1 is
  // Done (6).
  if (s != TutorialStep::Done) t->SetStep(static_cast<TutorialStep>(static_cast<int>(s) + 1));
}

Vec2 Tutorials::StartPosition() const {
  // A pair is held by its first die, which a turn moves about the pair's middle.
  if (auto* generator = GeneratePieces::Instance())
    if (GameObject* piece = generator->currentPiece.get())
      if (auto* pair = piece->GetComponent<TwoPiece>(); pair && pair->piece1) return PositionOf(pair->piece1);
  return PositionOf(_startPositionGo);
}

Vec2 Tutorials::PairEntry() const {
  return StartPosition() + engine::Screen::WorldToReference({handPairOffset, 0});
}

// Arms the step before cutting the animation, so the player can act at once instead of waiting for
// the hand. The hand's loop alternates between a tween and a timed wait, so both must be stopped
// to end it.
void Tutorials::StopImmediate() {
  if (_onFunc) _onFunc();
  if (hand) Tweens::Cancel(hand);
  StopAllCoroutines();
}

void Tutorials::Reset() {
  // No cell counted from 0 matches -1, so drops are refused until the step arms its own cells.
  tileRow = tileColumn = tileRow_1 = tileColumn_1 = tileRow_2 = tileColumn_2 = -1;
  isAllowDragPiece = isAllowClick = false;
  SetShown(completeGo, false);
  SetShown(fullBackground, false);
  for (GameObject* o : darkBackground) SetShown(o, false);
  for (GameObject* o : allUI) SetShown(o, false);
}

void Tutorials::SetStep(TutorialStep step) {
  // Setting the current step again changes nothing, so a stage is not restarted halfway.
  if (step == _step) return;
  _step = step;
  Reset();
  SetShown(NextDiceGo, false);
  // Each step asks for this, but MoveTray acts only on a change of parent, so the shift is added
  // once. StageDone takes it off again with -trayShift, and the tray ends where it began.
  MoveTray(NextPieceTempNode, trayShift);
  switch (step) {
    case TutorialStep::Move_Dice_1: StageMoveDice1(); break;
    case TutorialStep::Move_Dice_2_1: StageMoveDice21(); break;
    case TutorialStep::Click_Dice_1_2: StageClickDice12(); break;
    case TutorialStep::Move_Dice_1_2: StageMoveDice12(); break;
    case TutorialStep::Show_Popup: StageShowPopup(); break;
    case TutorialStep::Done: StageDone(); break;
    case TutorialStep::NA: break;
  }
}

void Tutorials::ShowHand(Vec2 at, float scale) {
  if (!hand) return;
  hand->transform().SetPosition(at);
  hand->transform().localScale = {scale, scale};
  hand->SetActive(true);
}

void Tutorials::After(float seconds, std::function<void()> action) {
  StartCoroutine(MonoHelper::DoSomeThing(seconds, std::move(action)));
}

void Tutorials::MoveUI1(GameObject* parent, bool visible) {
  for (GameObject* o : UI_1) {
    SetShown(o, visible);
    Reparent(o, parent);
  }
}

// The tray goes above the overlays for the tutorial and back to its node at the end. Above them
// the preview beside it is hidden, so it stands alone in the middle of its row: it moves by
// `shift` each time it changes parent. Both parents cover the whole screen, so the shift means
// the same under either.
void Tutorials::MoveTray(GameObject* parent, float shift) {
  if (!NextPieceGo || !parent || NextPieceGo->parent() == parent) return;
  NextPieceGo->SetParent(parent, true);
  NextPieceGo->transform().anchoredPosition.x += shift;
}

void Tutorials::RotateArrow() {
  auto* play = PlayScene::Instance();
  if (play && play->arrow) play->arrow->Rotate(ArrowRotateType::Half);
}

void Tutorials::GiveTray(bool isOnePiece, PieceValue value1, PieceValue value2) {
  if (auto* generator = GeneratePieces::Instance()) generator->GeneratePiece(isOnePiece, value1, value2);
}

// Builds the arming function of a pair step. With a null permission it sets only the four cell
// numbers, and the stage grants the drag itself.
std::function<void()> Tutorials::PairArming(bool Tutorials::*permission, int row1, int column1, int row2, int column2) {
  return [this, permission, row1, column1, row2, column2] {
    if (permission) this->*permission = true;
    tileRow_1 = row1;
    tileColumn_1 = column1;
    tileRow_2 = row2;
    tileColumn_2 = column2;
  };
}

void Tutorials::StageMoveDice1() {
  if (!darkBackground.empty()) SetShown(darkBackground[0], true);
  RotateArrow();
  GiveTray(true, levelOne);
  SetShown(hand, true);
  // The target cell is set only when this runs: at the end of the hand's first trip to the tile,
  // or earlier through StopImmediate. Dragging alone is allowed sooner, after the first slide.
  _onFunc = [this] {
    tileRow = 2;
    tileColumn = 2;
    isAllowDragPiece = true;
  };
  if (!hand) return;
  Tweens::Move(hand, StartPosition(), 1).OnComplete([this] {
    isAllowDragPiece = true;
    Tweens::DelayedCall(0, [this] {
      Tweens::Move(hand, StartPosition(), 1).OnComplete([this] {
        RotateArrow();
        Tweens::Scale(hand, {1, 1}, 0.5f).OnComplete([this] { Loop_Step_1(_onFunc); });
      });
    }, hand);
  });
}

void Tutorials::StageMoveDice21() {
  MoveUI1(NextPieceTempNode, false);
  _onFunc = PairArming(&Tutorials::isAllowDragPiece, 3, 1, 3, 2);
  // One frame later: the placement that led here empties the tray after this call.
  After(0, [this] {
    if (darkBackground.size() > 1) SetShown(darkBackground[1], true);
    GiveTray(false, levelTwo, levelOne);
    ShowHand(PairEntry(), 1);
    After(1, [this] {
      RotateArrow();
      isAllowDragPiece = true;
      if (hand) Tweens::Move(hand, StartPosition(), 1).OnComplete([this] { Loop_Step_2(_onFunc); });
    });
  });
}

// Arms the click instead of the drag, which stays off since Reset. The turn that ends this step
// arrives through ShellHooks::boxesRotated and AdvanceIfRunning.
void Tutorials::StageClickDice12() {
  MoveUI1(NextPieceTempNode, false);
  _onFunc = PairArming(&Tutorials::isAllowClick, 3, 1, 3, 2);
  After(1, [this] {
    SetShown(fullBackground, true);
    GiveTray(false, levelOne, levelTwo);
    ShowHand(PairEntry(), 1);
    After(1, [this] {
      RotateArrow();
      if (hand) Tweens::Move(hand, StartPosition(), 1).OnComplete([this] { Loop_Click_1(_onFunc); });
    });
  });
}

void Tutorials::StageMoveDice12() {
  MoveUI1(uiRoot, false);
  // Emptied before StopImmediate, which calls _onFunc: the click step's function would otherwise
  // bring back cells 3,1 and 3,2 and the click permission that Reset has just cleared.
  _onFunc = nullptr;
  StopImmediate();
  if (darkBackground.size() > 2) SetShown(darkBackground[2], true);
  ShowHand(PairEntry(), 1.2f);
  RotateArrow();
  // The pair has been turned, so its two cells now share column 3, in rows 2 and 3.
  _onFunc = PairArming(nullptr, 2, 3, 3, 3);
  if (!hand) return;
  Tweens::Move(hand, StartPosition(), 1).OnComplete([this] {
    isAllowDragPiece = true;
    Tweens::Scale(hand, {1, 1}, 0.5f).OnComplete([this] { Loop_Step_3(_onFunc); });
  });
}

void Tutorials::StageShowPopup() {
  MoveUI1(NextPieceTempNode, false);
  After(1, [this] { SetShown(completeGo, true); });
}

void Tutorials::StageDone() {
  SetShown(hand, false);
  // A save that is already finished is not written again.
  if (DataGameSave::data && !DataGameSave::data->isTutorialDone) {
    DataGameSave::data->isTutorialDone = true;
    // Kept at once: a player who has finished it never has to play it again.
    DataGameSave::SaveToLocal();
  }
  for (GameObject* o : allUI) {
    Reparent(o, uiRoot);
    SetShown(o, true);
  }
  SetShown(NextDiceGo, true);
  MoveTray(NextPieceRootNode, -trayShift);
  auto* play = PlayScene::Instance();
  if (play && play->nextDice) play->nextDice->info.reset();
}

// One round is a 1 s trip to the target, the callback and a 1 s wait. The start is read afresh
// each round, so the hand follows the piece if it has moved or been replaced.
void Tutorials::HandLoop(GameObject* target, std::function<void()> onDone) {
  if (!hand || !target) return;
  hand->transform().SetPosition(StartPosition());
  Tweens::Move(hand, PositionOf(target), 1).OnComplete([this, target, onDone] {
    if (onDone) onDone();
    After(1, [this, target, onDone] { HandLoop(target, onDone); });
  });
}

void Tutorials::Loop_Step_1(std::function<void()> onDone) { HandLoop(tile_1, std::move(onDone)); }
void Tutorials::Loop_Step_2(std::function<void()> onDone) { HandLoop(tile_2b, std::move(onDone)); }
void Tutorials::Loop_Step_3(std::function<void()> onDone) { HandLoop(tile_3, std::move(onDone)); }

// The hand shrinks and grows back in 0.4 s to mimic a tap, then waits 1 s before the next one.
void Tutorials::Loop_Click_1(std::function<void()> onDone) {
  if (!hand) return;
  hand->transform().localScale = {1, 1};
  Tweens::Scale(hand, {0.75f, 0.75f}, 0.2f).OnComplete([this, onDone] {
    Tweens::Scale(hand, {1, 1}, 0.2f).OnComplete([this, onDone] {
      if (onDone) onDone();
      After(1, [this, onDone] { Loop_Click_1(onDone); });
    });
  });
}

// Restarts the hand for the three drag steps; the others have no target and return. The old tween
// and waits are stopped first, or two loops would pull the same hand.
void Tutorials::ReplayHint() {
  GameObject* target = nullptr;
  switch (Step()) {
    case TutorialStep::Move_Dice_1: target = tile_1; break;
    case TutorialStep::Move_Dice_2_1: target = tile_2b; break;
    case TutorialStep::Move_Dice_1_2: target = tile_3; break;
    default: return;
  }
  if (!hand || !target) return;
  Tweens::Cancel(hand);
  StopAllCoroutines();
  ShowHand(StartPosition(), 1);
  HandLoop(target, _onFunc);
}

void Tutorials::OnDoneTutorial() {
  // Accepted only while the completion panel's step is current, so a second call finds Done and
  // does nothing.
  if (Scenes::Current != SceneName::Play || Step() != TutorialStep::Show_Popup) return;
  AdvanceIfRunning();
  MoveUI1(NextPieceTempNode, true);
  // The tutorial showed the whole interface back: the cash part only stays while it runs.
  if (btnsHider) btnsHider->OverRide();
}

// Leaving during an earlier step saves nothing, so the next Start begins again from the first
// move.
void Tutorials::TakeHome() {
  // From the completion panel: every move has been made, so the tutorial counts as finished.
  if (Step() == TutorialStep::Show_Popup) SetStep(TutorialStep::Done);
  Scenes::ChangeScene(SceneName::Home);
}

}  // namespace puzzle
