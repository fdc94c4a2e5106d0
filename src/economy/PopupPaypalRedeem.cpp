/*
 * Takes an offer from address entry to an accepted cash-out review. OnRedeem checks the address,
 * keeps it in the save model, requires a network and passes the review to the Cashbacks bridge,
 * which answers through one of two callbacks. A refusal gives the button back. An acceptance
 * restarts the offer's video count, sets the flag that PopupPaypalCell::CheckLogic reads, saves,
 * and replaces this popup with the congratulation one.
 */
#include "economy/PopupPaypalRedeem.h"

#include "economy/CurrencyHelper.h"
#include "economy/PopupCongratulationPaypal.h"
#include "economy/PopupPaypalCell.h"
#include "engine/platform/Device.h"
#include "engine/platform/NativeAlert.h"
#include "engine/platform/Prefs.h"
#include "fx/Cashbacks.h"
#include "fx/FxSdk.h"
#include "persistence/DataGameSave.h"
#include "shell/GameStatics.h"
#include "services/OSHelper.h"
#include "shell/GameManager.h"

using persistence::DataGameSave;
using shell::GameManager;
using shell::GameStatics;
using shell::PopupOf;
using shell::Singleton;
using fx::Cashbacks;
using fx::FxSdk;
using fx::FxStatus;

namespace economy {

void PopupPaypalRedeem::Show(float balance, int paypalCellIndex) { Open(balance, paypalCellIndex); }

void PopupPaypalRedeem::Init(float balance, int paypalCellIndex) {
  // Both values are kept because the answer to the review comes later and needs them for the
  // offer's key and the congratulation popup.
  _balance = balance;
  _paypalCellIndex = paypalCellIndex;
  if (paypalTxt) paypalTxt->text = "$" + CurrencyHelper::ConvertToThousandString(balance);
  if (emailInput && DataGameSave::data) emailInput->SetText(DataGameSave::data->paypalId.value_or(""));
}

void PopupPaypalRedeem::Appear() {
  PopupOf::Appear();
  // An accepted review leaves the button disabled, so it is enabled again whenever the popup
  // appears.
  if (btn) btn->interactable = true;
}

void PopupPaypalRedeem::OnRedeem() {
  if (GameStatics::Busy()) return;
  const std::string address = emailInput ? emailInput->text() : "";
  if (address.empty()) {
    engine::NativeAlert::Show("Warning", "Paypal ID cannot be blank!");
    return;
  }
  if (!OSHelper::IsValidEmail(address)) {
    engine::NativeAlert::Show("Error", "This email is not valid!");
    return;
  }
  DataGameSave::CheckInit();
  // Stored before the network check, so an address entered offline is filled in by the next Init.
  DataGameSave::data->paypalId = address;
  if (!engine::Network::IsReachable()) {
    engine::NativeAlert::Show("Internet Needed", "Make sure you have internet connection to redeem!");
    return;
  }
  Cashbacks* bridge = Singleton<Cashbacks>::Instance();
  // Leaves before the button is disabled; no callback would come to enable it again.
  if (!bridge) return;
  // One review at a time: a second press while the first is under way would cash out twice.
  // A closed engine sends nothing and answers nothing, so the button stays as it was then.
  if (btn && FxSdk::GetFxStatus() == FxStatus::FX_OPEN) btn->interactable = false;
  // The callbacks hold the popup weakly, so an answer that comes after its destruction does
  // nothing.
  auto self = handleAs<PopupPaypalRedeem>();
  bridge->SendReview(
      address, _paypalCellIndex,
      [self](const std::string&) {
        if (self) self->OnReviewAccepted();
      },
      [self](int64_t, const std::string&) {
        if (self) self->OnReviewRefused();
      });
}

void PopupPaypalRedeem::OnReviewRefused() {
  // Undoes the disabling in OnRedeem, so the same address can be sent again.
  if (btn) btn->interactable = true;
  engine::NativeAlert::Show("Error", "Cannot redeem right now, please try later!");
}

void PopupPaypalRedeem::OnReviewAccepted() {
  DataGameSave::CheckInit();
  // The new order starts from zero videos. -1 stands for no cell and gets no entry in the map.
  if (_paypalCellIndex != -1) DataGameSave::data->paypalRedeemVideoWatched[_paypalCellIndex] = 0;
  // CheckLogic takes 1 as redeemed and compares the video count from then on.
  engine::Prefs::SetInt(PopupPaypalCell::ItemKey(_paypalCellIndex), 1);
  // The engine has already saved the balance without the offer's cents: the order must not be
  // lost to a crash before the next save either.
  engine::Prefs::Save();
  // Both branches save locally, because the address and the zeroed count have so far changed only
  // in the model.
  if (GameManager* manager = GameManager::Instance()) {
    manager->Set_PP(-1);
    manager->Save_Exchange();
    manager->Save_Paypal();
    DataGameSave::SaveToLocal();
    manager->Fetch_PaypalCash();
  } else {
    DataGameSave::SaveToLocal();
  }
  Disable();
  PopupCongratulationPaypal::Show(_balance, _paypalCellIndex);
}

void PopupPaypalRedeem::OnClose() {
  if (GameStatics::Busy()) return;
  // Both fields are set before Disappear(), so they already hold when it runs.
  _onClose = nullptr;
  DisappearIgnoreNextAppear = true;
  Disappear();
}

}  // namespace economy
