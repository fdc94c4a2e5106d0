#pragma once
// The play screen's reward heads-up display: the gift bar under the board and the gem and cash
// meters at the top right, handed to the play screen's controller.
#include <vector>

#include "engine/core/GameObject.h"

namespace shell {
class PlayScene;
}
namespace economy {
class Gems;
class Paypals;
}
namespace puzzle {
class ProgressBars;
}

struct PlayHud {
  static constexpr float kGiftBarY = -262;  // between the board and the tray

  puzzle::ProgressBars* progressBar;
  economy::Gems* gem;
  economy::Paypals* paypal;

  // Built under the play interface's root, which draws before the tray, so that dragged dice
  // pass over it.
  static PlayHud Build(engine::GameObject* uiRoot);
  void HandTo(shell::PlayScene* play) const;
  // The three, for the interface the tutorial hides.
  std::vector<engine::GameObject*> Objects() const;
};
