/*
 * Refreshes its label from the save, turning PayPal cents into dollars; without a label the save
 * is not even initialised.
 */
#include "economy/fetchValueForced.h"

#include "economy/CurrencyHelper.h"
#include "persistence/DataGameSave.h"

using persistence::DataGameSave;

namespace economy {

void fetchValueForced::OnEnable() {
  if (!targetText) return;
  DataGameSave::CheckInit();
  targetText->text = "$" + CurrencyHelper::ToGeneralString(CurrencyHelper::Dollars(DataGameSave::data->Paypal()));
}

}  // namespace economy
