/*
 * Writes the three balances into their labels when the popup opens. Only the PayPal amount is
 * converted, because the save holds it in cents.
 */
#include "economy/PopupPaypalBalance.h"

#include "economy/CurrencyHelper.h"
#include "persistence/DataGameSave.h"

using persistence::DataGameModel;
using persistence::DataGameSave;

namespace economy {

void PopupPaypalBalance::Show() { Open(); }

void PopupPaypalBalance::Init() {
  // Must come before the reference below, which dereferences data without a null check.
  DataGameSave::CheckInit();
  const DataGameModel& model = *DataGameSave::data;
  auto show = [](engine::Text* label, float value) {
    if (label) label->text = "$" + CurrencyHelper::ConvertToThousandString(value);
  };
  show(cashTxt, static_cast<float>(model.cash));
  show(paypalTxt, CurrencyHelper::Dollars(model.Paypal()));
  show(amazonTxt, static_cast<float>(model.amazon));
}

}  // namespace economy
