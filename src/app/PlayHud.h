#pragma once
// The play screen's reward heads-up display: the gift bar under the board and the gem and cash
// meters at the top right, handed to the play screen's controller.
#include "engine/GameObject.h"

class Gems;
class Paypals;
class PlayScene;
class ProgressBars;

struct PlayHud {
  static constexpr float kGiftBarY = -250;  // between the board and the tray

  ProgressBars* progressBar;
  Gems* gem;
  Paypals* paypal;

  // Built before the tray, so that dragged dice pass over it.
  static PlayHud Build(engine::GameObject* canvas);
  void HandTo(PlayScene* play) const;
};
