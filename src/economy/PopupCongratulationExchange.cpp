/*
 * Fills the congratulation texts of an exchange and restarts the processing countdown of its slot.
 * The slot index kept by Init is what OnOK later hands to the exchange popup, so that the matching
 * cell there turns to its congratulation state.
 */
#include "economy/PopupCongratulationExchange.h"

#include "economy/CurrencyHelper.h"
#include "economy/GameConstants.h"
#include "economy/PopupExchange.h"
#include "persistence/DataGameSave.h"
#include "shell/GameStatics.h"

using persistence::DataGameSave;
using shell::GameManager;
using shell::GameStatics;

namespace economy {

void PopupCongratulationExchange::Show(int balance, int gemValue, int paypalCellIndex) {
  Open(balance, gemValue, paypalCellIndex);
}

void PopupCongratulationExchange::Init(int balance, int gemValue, int index) {
  _index = index;
  if (youcangetTxt) youcangetTxt->text = "You got $" + CurrencyHelper::ConvertToThousandString(static_cast<float>(balance));
  if (gemTxt) gemTxt->text = CurrencyHelper::ConvertToThousandString(static_cast<float>(gemValue));
  // The stored balance is in cents and goes through Dollars first, while the `balance` argument is
  // already in dollars.
  if (paypalTxt && DataGameSave::data)
    paypalTxt->text = "$" + CurrencyHelper::ConvertToThousandString(CurrencyHelper::Dollars(DataGameSave::data->Paypal()));
  if (GameManager* manager = GameManager::Instance()) {
    // The slot's earlier countdown goes before the new one starts, as both calls name the slot by
    // the same index.
    manager->RemoveCoroutine_Exchange(index);
    manager->StartDuration_Exchange(index, GameConstants::exchange_processing_duration);
  }
}

void PopupCongratulationExchange::OnOK() {
  if (GameStatics::Busy()) return;
  _onClose = [] { PopupExchange::HeaderGemBack(); };
  DisappearIgnoreNextAppear = true;
  Disappear();
  if (PopupExchange* list = PopupExchange::Existing()) list->Init(_index);
}

}  // namespace economy
