/*
 * Opens the exchange popup and spreads its state to the rate tile and the offer cells. Show starts
 * with -1, meaning that no offer was just confirmed, while the congratulation popup calls Init
 * with a real index. The two static header calls let other popups move the gem meter without
 * holding a pointer to this one.
 */
#include "economy/PopupExchange.h"

#include "economy/CurrencyHelper.h"
#include "economy/GameConstants.h"
#include "economy/RedeemList.h"
#include "persistence/DataGameSave.h"

using shell::GameManager;
using shell::PopupOf;

namespace economy {

void PopupExchange::Show() { Open(-1); }

void PopupExchange::Init(int indexCongratulation) {
  if (gemTxt) gemTxt->text = CurrencyHelper::ConvertToThousandString(GameConstants::exchange_gem);
  if (paypalTxt) paypalTxt->text = "$" + CurrencyHelper::ConvertToThousandString(GameConstants::exchange_paypal) + " Paypal Cash";
  if (rateCell) rateCell->SetData(GameConstants::exchange_paypal, GameConstants::exchange_gem);
  // Each cell gets the same index and compares it with its own, so at 2 only a cell of index 2
  // shows the congratulation.
  for (PopupExchangeRedeemCell* cell : cells) cell->CheckLogic(indexCongratulation);
}

void PopupExchange::Awake() {
  PopupOf::Awake();
  if (GameManager* manager = GameManager::Instance()) AttachCountdowns(manager->exchangeViews, this);
}

void PopupExchange::HeaderGemBack() {
  PopupExchange* popup = Existing();
  if (popup && popup->headerGem) popup->headerGem->GoOrigin();
}

void PopupExchange::HeaderGemFront() {
  PopupExchange* popup = Existing();
  if (popup && popup->headerGem) popup->headerGem->GoFront();
}

}  // namespace economy
