/*
 * Prices one exchange offer from its engine item and shows the view that fits its status.
 * CheckLogic is the common refresh: enabling the cell and confirming a congratulation call it with
 * -1, and the exchange popup passes on its own index. The resulting dollars and gem price are what
 * OnRedeem hands to the confirmation popup.
 */
#include "economy/PopupExchangeRedeemCell.h"

#include "economy/CurrencyHelper.h"
#include "economy/GameConstants.h"
#include "economy/PopupExchangeRedeem.h"
#include "persistence/DataGameSave.h"
#include "shell/GameStatics.h"
#include "shell/GameManager.h"

using persistence::DataGameSave;
using persistence::OrderedIntMap;
using shell::GameManager;
using shell::GameStatics;
using fx::FxItemCondition;

namespace economy {

OrderedIntMap& PopupExchangeRedeemCell::Watched() {
  DataGameSave::CheckInit();
  return DataGameSave::data->exchangeRedeemVideoWatched;
}

void PopupExchangeRedeemCell::Start() {
  if (gemTxt) gemTxt->text = CurrencyHelper::ConvertToThousandString(static_cast<float>(gemValue));
  ProcessingViews(false);
}

void PopupExchangeRedeemCell::OnEnable() {
  // The entry is created only when missing, so enabling the cell again keeps the count of watched
  // videos.
  if (!Watched().ContainsKey(index)) Watched()[index] = 0;
  CheckLogic(-1);
  ShowDollars();
}

void PopupExchangeRedeemCell::ShowDollars() { SetAmountTexts("$" + std::to_string(balance)); }

void PopupExchangeRedeemCell::CheckLogic(int indexCongratulation) {
  // The test for -1 keeps a plain refresh from matching a cell whose own index is -1.
  if (indexCongratulation != -1 && indexCongratulation == index) Status(ExchangeRedeemStatus::Congratulation);
  FetchItem();
  if (const FxItemCondition* adTimes = AdTimes()) {
    _fxCondition = *adTimes;
    // Only a plain refresh returns to OK; after a confirmed exchange the other cells keep the
    // status they had.
    if (indexCongratulation == -1) Status(ExchangeRedeemStatus::OK);
  }
  UpdateCashReward();
  UpdateProgressImage();
  UpdateWatchVideoText();
}

void PopupExchangeRedeemCell::Status(ExchangeRedeemStatus value) {
  _status = value;
  ShowView(static_cast<int>(value));
}

void PopupExchangeRedeemCell::UpdateCashReward() {
  // Without a positive item value the earlier dollars and gem price stay.
  if (_fxItem.value <= 0) return;
  // Cents are cut to whole dollars: 1050 gives 10. At 5,000 gems for $10, that makes a price of
  // 5,000.
  balance = _fxItem.value / 100;
  // Multiplying before dividing keeps the integer result exact for small offers: 3 * 5000 / 10 is
  // 1500.
  gemValue = balance * GameConstants::exchange_gem / GameConstants::exchange_paypal;
  ShowDollars();
  if (gemTxt) gemTxt->text = CurrencyHelper::ConvertToThousandString(static_cast<float>(gemValue));
}

void PopupExchangeRedeemCell::OnRedeem() {
  if (GameStatics::Busy()) return;
  PopupExchangeRedeem::Show(balance, gemValue, index);
}

void PopupExchangeRedeemCell::OnCongratulation() {
  if (GameStatics::Busy()) return;
  // The slot is reset before the refresh, which then works from the reset state.
  if (GameManager* manager = GameManager::Instance()) manager->Reset_Exchange(index);
  CheckLogic(-1);
}

}  // namespace economy
