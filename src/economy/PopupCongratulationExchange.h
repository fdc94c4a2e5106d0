#pragma once
// The exchange's congratulation: what the player got, the cash balance, and the processing
// countdown of the offer's slot, which it starts afresh.
#include "economy/CountdownCongratulation.h"

namespace economy {

class PopupCongratulationExchange
    : public CountdownCongratulation<PopupCongratulationExchange, &shell::GameManager::exchangeViews> {
 public:
  static constexpr const char* TEMPLATE = "Prefabs/Pop-ups/Congratulation/Popup Congratulation Exchange";
  static constexpr const char* CLASS_NAME = "PopupCongratulationExchange";

  engine::Text* youcangetTxt = nullptr;
  engine::Text* gemTxt = nullptr;
  engine::Text* paypalTxt = nullptr;

  static void Show(int balance, int gemValue, int paypalCellIndex);
  void Init(int balance, int gemValue, int index);

  void OnOK();
};

}  // namespace economy
