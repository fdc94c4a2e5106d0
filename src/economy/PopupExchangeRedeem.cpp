/*
 * Carries out a gem exchange once the player confirms it. Init keeps the offer's dollars, gem
 * price and index, and OnRedeem checks the connection and the gem balance before it changes either
 * balance. The exchange popup's gem meter is brought to the front in Init and put back on both
 * ways out, redeeming and closing.
 */
#include "economy/PopupExchangeRedeem.h"

#include "economy/CurrencyHelper.h"
#include "economy/PopupExchange.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/NativeAlert.h"
#include "fx/CashLedger.h"
#include "persistence/GemLedger.h"
#include "fx/Cashbacks.h"
#include "persistence/DataGameSave.h"
#include "shell/GameStatics.h"
#include "shell/GameManager.h"

using persistence::DataGameModel;
using persistence::DataGameSave;
using persistence::GemLedger;
using shell::GameManager;
using shell::GameStatics;
using shell::PopupOf;
using shell::Singleton;
using fx::CashLedger;
using fx::Cashbacks;

namespace economy {

void PopupExchangeRedeem::Show(int balance, int gemValue, int paypalCellIndex) {
  Open(balance, gemValue, paypalCellIndex);
}

void PopupExchangeRedeem::Init(int balance, int gemValue, int paypalCellIndex) {
  PopupExchange::HeaderGemFront();  // the gem count stays in sight above this popup
  engine::Log::Info("balance{}", balance);
  _balance = balance;
  _gemValue = gemValue;
  _paypalCellIndex = paypalCellIndex;
  if (paypalTxt) paypalTxt->text = "$" + CurrencyHelper::ConvertToThousandString(static_cast<float>(balance));
  if (gemTxt) gemTxt->text = CurrencyHelper::ConvertToThousandString(static_cast<float>(gemValue));
  // The field starts with the id stored in the save, or empty when there is none.
  if (emailInput && DataGameSave::data) emailInput->SetText(DataGameSave::data->paypalId.value_or(""));
}

void PopupExchangeRedeem::OnRedeem() {
  if (GameStatics::Busy()) return;
  DataGameSave::CheckInit();
  DataGameModel& model = *DataGameSave::data;
  // Stored before the checks below, so the typed id is kept in the model even when the exchange is
  // refused.
  if (emailInput) model.paypalId = emailInput->text();
  if (!engine::Network::IsReachable()) {
    engine::NativeAlert::Show("Internet Needed", "Make sure you have internet connection to redeem!");
    return;
  }
  // A balance equal to the price passes: 5,000 gems buy an offer of 5,000 and leave 0.
  if (model.Gem() < _gemValue) {
    engine::NativeAlert::Show("Not Enough Diamonds", "Sorry, you don't have enough diamonds!");
    return;
  }
  if (Cashbacks* bridge = Singleton<Cashbacks>::Instance()) bridge->SendEvent(false);
  GameManager* manager = GameManager::Instance();
  if (manager) {
    // The scope ends with this block, so it covers the cash write but not the gem write that
    // follows, which has its own ledger scope.
    const CashLedger::Scope exchange(CashLedger::Source::exchange);
    // Whole dollars become cents here: an offer of $10 is passed as 1000.
    manager->Set_PP(static_cast<float>(_balance * 100));
    manager->Fetch_PaypalCash();
  }
  {
    const GemLedger::Scope exchange(GemLedger::Source::exchange);
    model.Gem(model.Gem() - _gemValue);
  }
  // Spending every gem leaves 0, which the engine must hear too: its counter would otherwise
  // give the spent gems back at the next home screen.
  if (manager) manager->Push_Gem(model.Gem());
  Disable();
}

void PopupExchangeRedeem::Disable() {
  // Put back directly, since this path sets no close callback as OnClose does.
  PopupExchange::HeaderGemBack();
  PopupOf::Disable();
}

void PopupExchangeRedeem::OnClose() {
  if (GameStatics::Busy()) return;
  // Set before Disappear, so that the callback is in place when the close begins.
  _onClose = [] { PopupExchange::HeaderGemBack(); };
  DisappearIgnoreNextAppear = true;
  Disappear();
}

}  // namespace economy
