#pragma once
// The power-up popup's peek control: after a tap on it, holding a finger anywhere hides the
// whole popup so the player can look at the board, and lifting it shows the popup again.
#include "engine/core/Component.h"

namespace puzzle {

class PopupPowerUpPreview : public engine::Component {
 public:
  bool _isTouch = false;
  bool _isMe = false;

  PopupPowerUpPreview();
  void OnPointerClick(engine::PointerEvent& e) override;
  void Update() override;

 private:
  void ShowPopup(bool shown);
};

}  // namespace puzzle
