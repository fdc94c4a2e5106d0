#pragma once
// The cash-out popup: the cash balance and a row of cash-out offers, cell i tied to the item
// at index i of the engine's cash rule. While it exists the game manager's PayPal countdowns
// show in its cells.
#include <vector>

#include "economy/PopupPaypalCell.h"
#include "engine/ui/Text.h"
#include "shell/PopupOf.h"

namespace economy {

class PopupPaypal : public shell::PopupOf<PopupPaypal> {
 public:
  static constexpr const char* TEMPLATE = "Prefabs/Pop-ups/Paypal/Popup Paypal";
  static constexpr const char* CLASS_NAME = "PopupPaypal";
  static engine::GameObject* Layer() { return CanvasPopup(); }

  engine::Text* balanceTxt = nullptr;
  std::vector<PopupPaypalCell*> cells;  // cell i at position i

  static void Show();
  // -1, or the index of the offer just redeemed, which then shows its videos.
  void Init(int indexCongratulation);

  void Awake() override;
};

}  // namespace economy
