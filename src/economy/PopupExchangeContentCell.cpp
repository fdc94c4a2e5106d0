/*
 * Writes an offer's dollars, its gem price and the saved gem count into the labels that are set;
 * the gem count changes only when SetData runs again.
 */
#include "economy/PopupExchangeContentCell.h"

#include "economy/CurrencyHelper.h"
#include "persistence/DataGameSave.h"

void PopupExchangeContentCell::SetData(int cash, int gemNeed) {
  if (cashTxt) cashTxt->text = "$" + CurrencyHelper::ConvertToThousandString(static_cast<float>(cash));
  if (gemNeedTxt) gemNeedTxt->text = std::to_string(gemNeed);
  if (availableTxt && DataGameSave::data) availableTxt->text = std::to_string(DataGameSave::data->Gem());
}
