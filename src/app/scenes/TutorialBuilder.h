#pragma once
// The tutorial's layer of the play screen: the overlays with their windows, highlights and
// hints, the node that lifts the tray above them, the hand and the completion panel; and the
// Tutorials component wired to them and to the play screen's parts.
#include <vector>

#include "engine/core/GameObject.h"

namespace shell {
class BtnsHider;
}

struct TutorialSceneParts {
  engine::GameObject* canvas = nullptr;
  engine::GameObject* tray = nullptr;        // the tray's piece area
  engine::GameObject* trayRoot = nullptr;    // its parent after the tutorial
  engine::GameObject* preview = nullptr;     // the next-piece preview
  float trayShift = 0;                       // moves the tray to the row's middle without it
  engine::GameObject* uiRoot = nullptr;      // parent of the regular play interface
  std::vector<engine::GameObject*> allUI;    // hidden while the tutorial runs
  std::vector<engine::GameObject*> ui1;      // hidden from the second move until the end
  shell::BtnsHider* btnsHider = nullptr;     // sorts the cash interface once it is over
};

class TutorialBuilder {
 public:
  // Call once the board exists: the windows are cut over its cells.
  static void Build(const TutorialSceneParts& parts);
};
