#pragma once
// The play screen's controller: references that other pieces reach through its instance.
#include "engine/core/GameObject.h"
#include "shell/Singleton.h"

namespace puzzle {
class Arrows;
class NextDices;
class ProgressBars;
}
namespace economy {
class Gems;
class Paypals;
}

namespace shell {

class PlayScene : public Singleton<PlayScene> {
 public:
  economy::Paypals* paypal = nullptr;
  economy::Gems* gem = nullptr;
  puzzle::ProgressBars* progressBar = nullptr;
  puzzle::Arrows* arrow = nullptr;
  puzzle::NextDices* nextDice = nullptr;

  void Awake() override;
  void Start() override;
  // The pause button: the in-play settings, once the tutorial is done and nothing animates.
  void OnPause();
};

}  // namespace shell
