#pragma once
// The play screen's controller: references that other pieces reach through its instance.
#include "engine/GameObject.h"
#include "shell/Singleton.h"

class Arrows;
class NextDices;

class PlayScene : public Singleton<PlayScene> {
 public:
  engine::GameObject* paypal = nullptr;
  engine::GameObject* gem = nullptr;
  engine::GameObject* progressBar = nullptr;
  Arrows* arrow = nullptr;
  NextDices* nextDice = nullptr;

  void Awake() override;
  void Start() override;
  // The pause button: the in-play settings, once the tutorial is done and nothing animates.
  void OnPause();
};
