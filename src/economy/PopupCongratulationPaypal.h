#pragma once
// Shown after an accepted cash-out review: the amount on its way and the 72-hour processing
// countdown of its slot, which it starts afresh.
#include "economy/CountdownCongratulation.h"

namespace economy {

class PopupCongratulationPaypal
    : public CountdownCongratulation<PopupCongratulationPaypal, &shell::GameManager::paypalViews> {
 public:
  static constexpr const char* TEMPLATE = "Prefabs/Pop-ups/Congratulation/Popup Congratulation Paypal";
  static constexpr const char* CLASS_NAME = "PopupCongratulationPaypal";

  engine::Text* paypalTxt = nullptr;

  PopupCongratulationPaypal() { animated = false; }

  // `balanceReward`: dollars.
  static void Show(float balanceReward, int index);
  void Init(float balanceReward, int index);

  void OnOK();
};

}  // namespace economy
