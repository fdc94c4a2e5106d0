#pragma once
// Asks for the PayPal address an offer is paid to, checks it, and sends the cash-out review.
// An accepted review marks the offer redeemed, saves, and opens the congratulation popup.
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"
#include "shell/PopupOf.h"

namespace economy {

class PopupPaypalRedeem : public shell::PopupOf<PopupPaypalRedeem> {
 public:
  static constexpr const char* TEMPLATE = "Prefabs/Pop-ups/Paypal Redeem/Popup Paypal Redeem";
  static constexpr const char* CLASS_NAME = "PopupPaypalRedeem";
  static engine::GameObject* Layer() { return CanvasPopup(); }

  engine::Text* paypalTxt = nullptr;
  engine::TextInput* emailInput = nullptr;
  engine::Button* btn = nullptr;

  PopupPaypalRedeem() { animated = false; }

  // `balance`: the offer's dollars; `paypalCellIndex`: its cell.
  static void Show(float balance, int paypalCellIndex);
  void Init(float balance, int paypalCellIndex);
  void Appear() override;

  void OnRedeem();
  void OnClose();

 private:
  void OnReviewAccepted();
  void OnReviewRefused();

  float _balance = 0;
  int _paypalCellIndex = -1;
};

}  // namespace economy
