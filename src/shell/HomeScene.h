#pragma once
// The home screen: the best score, the balances pulled from the cash-reward engine, and the
// play, settings, share, gem and PayPal buttons, each ignored while an animation runs.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

class HomeScene : public engine::Component {
 public:
  engine::Text* bestScoreTxt = nullptr;

  void Awake() override;
  void Start() override;

  void OnPlay();
  void OnSetting();
  void OnShare();
  void OnGem();
  void OnPaypal();
};
