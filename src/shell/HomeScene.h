#pragma once
// The home screen: the best score, the balances pulled from the cash-reward engine, and the
// play, settings, share, gem and PayPal buttons, each ignored while an animation runs.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace shell {

class HomeScene : public engine::Component {
 public:
  engine::Text* bestScoreTxt = nullptr;

  void Awake() override;
  void Start() override;

  // A new game (the kept one, if any, is replaced once it has counted for the best score).
  void OnPlay();
  // The kept game, as it was left; shown only while a game is kept.
  void OnContinue();
  void OnSetting();
  void OnShare();
  void OnGem();
  void OnPaypal();
};

}  // namespace shell
