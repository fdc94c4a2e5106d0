#pragma once
// The play screen's controller: references that other pieces reach through its instance.
#include "engine/core/GameObject.h"
#include "shell/Singleton.h"

class Arrows;
class Gems;
class NextDices;
class Paypals;
class ProgressBars;

namespace shell {

class PlayScene : public Singleton<PlayScene> {
 public:
  Paypals* paypal = nullptr;
  Gems* gem = nullptr;
  ProgressBars* progressBar = nullptr;
  Arrows* arrow = nullptr;
  NextDices* nextDice = nullptr;

  void Awake() override;
  void Start() override;
  // The pause button: the in-play settings, once the tutorial is done and nothing animates.
  void OnPause();
};

}  // namespace shell
