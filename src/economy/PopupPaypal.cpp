/*
 * Shows the cash balance in dollars and has each cell re-read its state on opening, while Awake
 * ties the game manager's PayPal countdowns to the popup.
 */
#include "economy/PopupPaypal.h"

#include "economy/CurrencyHelper.h"
#include "economy/RedeemList.h"
#include "persistence/DataGameSave.h"

using persistence::DataGameSave;
using shell::GameManager;
using shell::PopupOf;

namespace economy {

// -1 matches no cell, so a plain opening marks no offer as just redeemed.
void PopupPaypal::Show() { Open(-1); }

void PopupPaypal::Init(int indexCongratulation) {
  if (balanceTxt && DataGameSave::data)
    balanceTxt->text = "USD $" + CurrencyHelper::ConvertToThousandString(CurrencyHelper::Dollars(DataGameSave::data->Paypal()));
  for (PopupPaypalCell* cell : cells) cell->CheckLogic(indexCongratulation);
}

void PopupPaypal::Awake() {
  PopupOf::Awake();
  if (GameManager* manager = GameManager::Instance()) AttachCountdowns(manager->paypalViews, this);
}

}  // namespace economy
