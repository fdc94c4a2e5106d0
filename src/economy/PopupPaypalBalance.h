#pragma once
// The balances at a glance: game cash, the PayPal cash in dollars and Amazon credit.
#include "engine/ui/Text.h"
#include "shell/PopupOf.h"

namespace economy {

class PopupPaypalBalance : public shell::PopupOf<PopupPaypalBalance> {
 public:
  static constexpr const char* TEMPLATE = "Prefabs/Pop-ups/Paypal Balance/Popup Paypal Balance";
  static constexpr const char* CLASS_NAME = "PopupPaypalBalance";
  static engine::GameObject* Layer() { return CanvasPopup(); }

  engine::Text* cashTxt = nullptr;
  engine::Text* paypalTxt = nullptr;
  engine::Text* amazonTxt = nullptr;

  static void Show();
  void Init();
};

}  // namespace economy
