/*
 * Writes the price and payout of an exchange tile and keeps its gem count current. It is joined to
 * the gem meters only while enabled, so enabling also reads the balance afresh to catch changes
 * missed meanwhile.
 */
#include "economy/PopupExchangeContentCell.h"

#include <string>

#include "economy/CurrencyHelper.h"
#include "persistence/DataGameSave.h"

using persistence::DataGameSave;
using persistence::GemMeters;

namespace economy {

void PopupExchangeContentCell::SetData(int cash, int gemNeed) {
  if (cashTxt) cashTxt->text = "$" + CurrencyHelper::ConvertToThousandString(static_cast<float>(cash));
  if (gemNeedTxt) gemNeedTxt->text = std::to_string(gemNeed);
  if (DataGameSave::data) UpdateValue(DataGameSave::data->Gem(), nullptr);
}

void PopupExchangeContentCell::UpdateValue(int32_t gems, std::function<void()> onDone) {
  if (availableTxt) availableTxt->text = std::to_string(gems);
  // The count is written without a tween, so the callback runs at once; an empty one is skipped.
  if (onDone) onDone();
}

void PopupExchangeContentCell::OnEnable() {
  GemMeters::Join(this);
  if (DataGameSave::data) UpdateValue(DataGameSave::data->Gem(), nullptr);
}

void PopupExchangeContentCell::OnDisable() { GemMeters::Leave(this); }

}  // namespace economy
