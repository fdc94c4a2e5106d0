#pragma once
// The gem exchange: the rate (5,000 gems for $10), the gem balance in its header meter, and a
// row of exchange offers, cell i tied to the item at index i of the engine's cash rule. While
// it exists the game manager's exchange countdowns show in its cells.
#include <vector>

#include "economy/Gems.h"
#include "economy/PopupExchangeContentCell.h"
#include "economy/PopupExchangeRedeemCell.h"
#include "engine/ui/Text.h"
#include "shell/PopupOf.h"

namespace economy {

class PopupExchange : public shell::PopupOf<PopupExchange> {
 public:
  static constexpr const char* TEMPLATE = "Prefabs/Pop-ups/Exchange/Popup Exchange";
  static constexpr const char* CLASS_NAME = "PopupExchange";
  static engine::GameObject* Layer() { return CanvasPopup(); }

  Gems* headerGem = nullptr;
  engine::Text* gemTxt = nullptr;
  engine::Text* paypalTxt = nullptr;
  PopupExchangeContentCell* rateCell = nullptr;  // the rate with the gems the player has
  std::vector<PopupExchangeRedeemCell*> cells;   // cell i at position i

  static void Show();
  // -1, or the index of the offer whose congratulation was just confirmed.
  void Init(int indexCongratulation);

  void Awake() override;
  // The open exchange popup's header meter back in its place, if there is one.
  static void HeaderGemBack();
  static void HeaderGemFront();
};

}  // namespace economy
