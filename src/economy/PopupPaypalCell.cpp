/*
 * Decides which of the three views a cash-out offer shows, from a stored flag and the saved count
 * of watched videos. The flag becomes 1 when the redeem popup's review is accepted and -1 when the
 * offer is finished; other values leave it redeemable. CheckLogic reads the flag, refreshes the
 * engine item, picks the state and then redraws amounts, bar and text, so the drawing steps rely
 * on what it has just fetched.
 */
#include "economy/PopupPaypalCell.h"

#include "economy/CurrencyHelper.h"
#include "economy/PopupPaypalRedeem.h"
#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "persistence/DataGameSave.h"
#include "shell/GameStatics.h"
#include "shell/GameManager.h"

using persistence::DataGameSave;
using persistence::OrderedIntMap;
using shell::GameManager;
using shell::GameStatics;
using fx::FxItemCondition;

namespace economy {

OrderedIntMap& PopupPaypalCell::Watched() {
  DataGameSave::CheckInit();
  return DataGameSave::data->paypalRedeemVideoWatched;
}

void PopupPaypalCell::Awake() {
  SetAmountTexts("$" + CurrencyHelper::ConvertToThousandString(balance));
  ProcessingViews(false);
}

void PopupPaypalCell::OnEnable() {
  // Seeds a missing entry only, so videos counted earlier are kept when the cell is enabled again.
  if (!Watched().ContainsKey(index)) Watched()[index] = 0;
  CheckLogic(-1);
}

void PopupPaypalCell::CheckLogic(int indexCongratulation) {
  clicked = engine::Prefs::GetInt(ItemKey(index), 0);
  engine::Log::Info("CLicked value PopUpCell VLX_Paypal_item{} click:  {}, {}", index, clicked, gameObject()->name());
  // If the flag is 1 but the item has no "ad_times" condition, no branch below picks a view, and
  // this first-call default stays unless the offer was just redeemed.
  if (!_initFirstTime) {
    Status(PaypalRedeemStatus::OK);
    _initFirstTime = true;
  }
  if (indexCongratulation != -1 && indexCongratulation == index) Status(PaypalRedeemStatus::WatchVideo);
  FetchItem();
  if (clicked == -1) {
    Status(PaypalRedeemStatus::Congratulation);
  } else if (clicked != 1) {
    Status(PaypalRedeemStatus::OK);
  } else if (const FxItemCondition* adTimes = AdTimes()) {
    _fxCondition = *adTimes;
    // When the popup opens for a just-redeemed offer no counts are touched: that offer got its
    // video state above, and the other redeemed cells keep the view they had.
    if (indexCongratulation == -1) {
      int& counted = Watched()[index];
      GameManager* manager = GameManager::Instance();
      // Adds to the saved count itself, through the reference. With 5 required, a count of 3 plus
      // 1 stays in the video state, while 3 plus 2 finishes the offer.
      counted += manager ? manager->GetCellAdvtValue(VideoKey(index)) : 0;
      engine::Log::Info("DataGAmeSave paypalredeemVideoWatch {}", counted);
      if (counted < Required()) {
        // Hidden only until the next countdown tick, which shows the views again through
        // UpdateOrderDeliveryTimeText.
        ProcessingViews(false);
        Status(PaypalRedeemStatus::WatchVideo);
      } else {
        Status(PaypalRedeemStatus::Congratulation);
      }
    }
  }
  UpdateCashReward();
  UpdateProgressImage();
  UpdateWatchVideoText();
}

void PopupPaypalCell::Status(PaypalRedeemStatus value) {
  _status = value;
  ShowView(static_cast<int>(value));
  if (value != PaypalRedeemStatus::Congratulation) return;
  engine::Log::Info("COngrates: VLX_Paypal_item{}", index);
  engine::Prefs::SetInt(ItemKey(index), -1);
  engine::Prefs::Save();  // done for good, also after a crash
}

// An item worth 1000 sets balance to 1000 cents and actualValue to 10 dollars: the label shows the
// dollars, the button compares cents with cents. A value of 0 or less changes nothing.
void PopupPaypalCell::UpdateCashReward() {
  if (_fxItem.value <= 0) return;
  balance = static_cast<float>(_fxItem.value);
  actualValue = static_cast<float>(_fxItem.value / 100);
  SetAmountTexts("$" + CurrencyHelper::ConvertToThousandString(actualValue));
  if (redeembtnStatus && DataGameSave::data) redeembtnStatus->interactable = DataGameSave::data->Paypal() >= balance;
}

void PopupPaypalCell::OnRedeem() {
  if (GameStatics::Busy()) return;
  if (DataGameSave::data && DataGameSave::data->Paypal() >= balance) {
    PopupPaypalRedeem::Show(actualValue, index);
    return;
  }
  engine::Log::Info("Not Enough Balance {}", balance);
}

void PopupPaypalCell::OnVideo() {
  engine::Log::Info("Called");
  WatchVideo();
}

void PopupPaypalCell::OnCongratulation() {
  if (GameStatics::Busy()) return;
  CheckLogic(-1);
}

}  // namespace economy
