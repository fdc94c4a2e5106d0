#pragma once
// The guided first game. This is its smallest working form: the step (Done for a player whose
// model says the tutorial is finished), the expected cells and the permissions that the board,
// the cells and the drag handler consult.
#include "engine/GameObject.h"
#include "puzzle/TutorialStep.h"
#include "shell/Singleton.h"

class Tutorials : public Singleton<Tutorials> {
 public:
  int tileRow = -1, tileColumn = -1;
  int tileRow_1 = -1, tileColumn_1 = -1;
  int tileRow_2 = -1, tileColumn_2 = -1;
  bool isAllowDragPiece = false;
  bool isAllowClick = false;
  engine::GameObject* hand = nullptr;

  TutorialStep Step();
  void SetStep(TutorialStep step) { _step = step; }
  void StopImmediate() {}

  // The step as every other piece sees it: Done when there is no tutorial in the scene and
  // the player has finished it.
  static TutorialStep CurrentStep();
  // Advances a running tutorial by one step (a scan that found nothing, a pair turned).
  static void AdvanceIfRunning();

 private:
  TutorialStep _step = TutorialStep::NA;
};
