#pragma once
// The cash meter: shows the cash balance of the player model (cents) in dollars and a cash
// fill bar. It is switched off while the cash features are closed.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "persistence/MeterRegistry.h"

namespace economy {

class Paypals : public engine::Component, public persistence::CashMeter {
 public:
  static constexpr int PERCENTAGE_TO_CHECK = 100;
  static constexpr float BADGE_SECONDS = 3.5f;

  engine::Image* image = nullptr;     // the meter's own picture
  engine::Text* valueTxt = nullptr;   // its child label; everything else it shows hangs below it
  float MAX_WIDTH = 786.8343f;
  engine::GameObject* progressImg = nullptr;  // the fill bar; may be absent
  engine::GameObject* part = nullptr;         // the "received" badge; may be absent
  engine::Text* newtext = nullptr;            // inside `part`

  float Percent() const { return _percent; }
  void Percent(float value);
  void UpdateValue(float value, std::function<void()> onDone) override;
  void showRecievedvalue(float val);  // dollars
  void hide();
  // A full meter on the play screen asks for a gift.
  void OnClick();
  // The cash-out popup, while the cash features are open and no popup is on its way.
  void showPayPalWindow();

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;

 private:
  float _currentValue = 0;
  float _originScale = 1;
  float _percent = 0;
};

}  // namespace economy
