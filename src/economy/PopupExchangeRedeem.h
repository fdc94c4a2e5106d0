#pragma once
// Confirms a gem exchange: takes the offer's gems and adds its dollars to the cash balance,
// with the exchange popup's gem meter kept in front meanwhile.
#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"
#include "shell/PopupOf.h"

namespace economy {

class PopupExchangeRedeem : public shell::PopupOf<PopupExchangeRedeem> {
 public:
  static constexpr const char* TEMPLATE = "Prefabs/Pop-ups/Exchange Redeem/Popup Exchange Redeem";
  static constexpr const char* CLASS_NAME = "PopupExchangeRedeem";
  static engine::GameObject* Layer() { return CanvasPopup(); }

  engine::Text* gemTxt = nullptr;
  engine::Text* paypalTxt = nullptr;
  engine::TextInput* emailInput = nullptr;

  PopupExchangeRedeem() { animated = false; }

  // `balance`: the offer's dollars; `gemValue`: its gem price.
  static void Show(int balance, int gemValue, int paypalCellIndex);
  void Init(int balance, int gemValue, int paypalCellIndex);
  void Disable() override;

  void OnRedeem();
  void OnClose();

 private:
  int _balance = 0;
  int _gemValue = 0;
  int _paypalCellIndex = -1;
};

}  // namespace economy
