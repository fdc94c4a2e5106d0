#pragma once
// The guided first game: four moves on the real board (a single die to the centre, a pair, a
// tap that turns a pair, the turned pair that makes three dice merge), shown by a pointing
// hand, dark overlays with a window on the target and the tray's arrow. The tutorial hands out
// the pieces itself; the board, the cells and the drag handler consult its step, its expected
// cells and its permissions, so only the expected move goes through.
#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "puzzle/PieceValue.h"
#include "puzzle/TutorialStep.h"
#include "shell/BtnsHider.h"
#include "shell/Singleton.h"

namespace puzzle {

class Tutorials : public shell::Singleton<Tutorials> {
 public:
  // Scene references, set with the scene.
  engine::GameObject* fullBackground = nullptr;           // the whole screen dimmed (the tap step)
  std::vector<engine::GameObject*> darkBackground;        // dimmed with a window: [0] step 1, [1] step 2, [2] step 4
  engine::GameObject* hand = nullptr;
  engine::GameObject* NextDiceGo = nullptr;               // the next-piece preview
  engine::GameObject* NextPieceGo = nullptr;              // the tray; the hand starts from its position
  engine::GameObject* NextPieceRootNode = nullptr;        // the tray's parent after the tutorial
  engine::GameObject* NextPieceTempNode = nullptr;        // its parent during it, above the overlays
  // How far right the tray moves while the preview beside it is hidden, to stand alone in the
  // middle of its row (0: it stays).
  float trayShift = 0;
  engine::GameObject* tile_1 = nullptr;                   // where the hand points in steps 1, 2 and 4
  engine::GameObject* tile_2b = nullptr;
  engine::GameObject* tile_3 = nullptr;
  engine::GameObject* completeGo = nullptr;               // the completion panel
  engine::GameObject* uiRoot = nullptr;                   // parent of the regular play interface
  std::vector<engine::GameObject*> allUI;                 // the regular play interface
  shell::BtnsHider* btnsHider = nullptr;  // the screen's cash interface switch
  std::vector<engine::GameObject*> UI_1;                  // moved between the two nodes by the steps
  float handPairOffset = 1.75f;                           // world units right of the tray where a pair's hand enters

  int tileRow = -1, tileColumn = -1;        // expected cell of a single die
  int tileRow_1 = -1, tileColumn_1 = -1;    // expected cell of a pair's first die
  int tileRow_2 = -1, tileColumn_2 = -1;    // where the pair's second die lands (for the log)
  bool isAllowDragPiece = false;
  bool isAllowClick = false;

  void Awake() override;
  void Start() override;

  // Done for a player whose model says the tutorial is finished, even before Start.
  TutorialStep Step();
  // The step machine: a new step resets the overlays, permissions and expected cells, then
  // stages its move.
  void SetStep(TutorialStep step);

  // Arms the current move and stops the hand: a permitted drag has begun.
  void StopImmediate();
  void Reset();
  // A refused piece is back in the tray: the hand shows the current move again.
  void ReplayHint();
  // The completion panel's button: the game goes on with the dice already on the board.
  void OnDoneTutorial();
  // The completion panel's home button: finished, and back to the home screen.
  void TakeHome();

  void Loop_Step_1(std::function<void()> onDone);
  void Loop_Step_2(std::function<void()> onDone);
  void Loop_Step_3(std::function<void()> onDone);
  void Loop_Click_1(std::function<void()> onDone);

  // The step as every other piece sees it: Done when there is no tutorial in the scene and
  // the player has finished it.
  static TutorialStep CurrentStep();
  // Advances a running tutorial by one step (a scan that found nothing, a pair turned).
  static void AdvanceIfRunning();

 private:
  engine::Vec2 StartPosition() const;
  engine::Vec2 PairEntry() const;  // where the hand enters for a pair
  void HandLoop(engine::GameObject* target, std::function<void()> onDone);
  void ShowHand(engine::Vec2 at, float scale);
  void After(float seconds, std::function<void()> action);
  void MoveUI1(engine::GameObject* parent, bool visible);
  void MoveTray(engine::GameObject* parent, float shift);
  void RotateArrow();
  // Arms a pair move: the permission (none: left as it is) and the cells of both dice.
  std::function<void()> PairArming(bool Tutorials::*permission, int row1, int column1, int row2, int column2);
  void GiveTray(bool isOnePiece, PieceValue value1, PieceValue value2 = levelOne);
  void StageMoveDice1();
  void StageMoveDice21();
  void StageClickDice12();
  void StageMoveDice12();
  void StageShowPopup();
  void StageDone();

  engine::GameObject* _startPositionGo = nullptr;
  std::function<void()> _onFunc;  // arms the current move: expected cells and permissions
  TutorialStep _step = TutorialStep::NA;
};

}  // namespace puzzle
