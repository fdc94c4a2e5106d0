/*
 * Lets a script press one particular offer's control and set up cash and gems. The offer command
 * goes from popup name to shown popup, to the cell holding the item, to the button inside that
 * cell, and presses it as the interface commands do. The two fixtures go through the game's own
 * cash bridge and gem meter instead of writing a balance directly, so both need those objects to
 * be there and throw DriverError otherwise.
 */
#include "app/driver/EconomyCommands.h"

#include <algorithm>
#include <cctype>

#include "app/driver/AutomationDriver.h"
#include "app/driver/UiCommands.h"
#include "economy/Gems.h"
#include "economy/PopupExchange.h"
#include "economy/PopupPaypal.h"
#include "engine/ui/Button.h"
#include "engine/core/World.h"
#include "fx/Cashbacks.h"
#include "fx/FxSdk.h"
#include "persistence/DataGameSave.h"
#include "shell/GameManager.h"

using persistence::DataGameSave;
using shell::GameManager;
using shell::Singleton;
using fx::Cashbacks;
using fx::FxSdk;
using fx::FxStatus;
using economy::Gems;
using economy::PopupExchange;
using economy::PopupPaypal;
using economy::RedeemCell;

namespace {
// Reads the word after the fixture's subject. Digits alone are accepted, so a sign is refused, and
// nine of them at most keep the value below the int limit of 2147483647, so stoi cannot overflow.
int WholeNumber(const DriverLine& l, const char* usage) {
  if (l.args.size() != 2) throw DriverError(std::string("usage: ") + usage);
  const std::string& text = l.args[1];
  if (text.empty() || text.size() > 9 || !std::all_of(text.begin(), text.end(), ::isdigit))
    throw DriverError(std::string("expected a whole number from 0 to 999999999: ") + usage);
  return std::stoi(text);
}

// Keeps the first active meter met on the walk, or null if there is none.
Gems* AnyGemMeter() {
  Gems* found = nullptr;
  engine::World::Get().ForEachActiveComponent([&found](engine::Component* c) {
    if (!found) found = dynamic_cast<Gems*>(c);
  });
  return found;
}
// The cell of a shown list popup whose engine item is `item`.
template <class ListPopup>
RedeemCell& CellOf(const std::string& item) {
  // A popup that exists but is hidden is refused too, as a player could not press its offers.
  ListPopup* popup = ListPopup::Existing();
  if (!popup || !popup->IsShown()) throw DriverError(std::string(ListPopup::CLASS_NAME) + " is not shown");
  for (RedeemCell* cell : popup->cells)
    if (cell->item().name == item) return *cell;
  throw DriverError(std::string(ListPopup::CLASS_NAME) + " has no offer of item \"" + item + "\"");
}

// The method of a cell's control: redeem, video (an activation video) or claim (the congratulation).
const char* MethodOf(const std::string& control) {
  if (control == "redeem") return "OnRedeem";
  if (control == "video") return "OnVideo";
  if (control == "claim") return "OnCongratulation";
  throw DriverError("the control must be redeem, video or claim, got \"" + control + "\"");
}
}  // namespace

void RegisterEconomyCommands(AutomationDriver& d) {
  d.Register("offer", [&d](const DriverLine& l) {
    if (l.args.size() != 3) throw DriverError("usage: offer PopupPaypal|PopupExchange ITEM redeem|video|claim");
    const std::string& popup = l.args[0];
    const bool paypal = popup == PopupPaypal::CLASS_NAME;
    if (!paypal && popup != PopupExchange::CLASS_NAME) throw DriverError("no offers in \"" + popup + "\"");
    RedeemCell& cell = paypal ? CellOf<PopupPaypal>(l.args[1]) : CellOf<PopupExchange>(l.args[1]);
    const std::string handler = std::string(paypal ? "PopupPaypalCell." : "PopupExchangeRedeemCell.") + MethodOf(l.args[2]);
    // Every cell of a popup shares the same handler name, such as "PopupPaypalCell.OnRedeem", so
    // the button is picked by lying within the wanted cell.
    for (engine::Button* button : engine::Button::FindAllByHandler(handler))
      if (IsWithin(button->gameObject(), cell.gameObject())) {
        const bool busy = PressButton(d, *button, handler + " of " + l.args[1]);
        auto answer = AutomationDriver::Ok();
        answer["busy"] = busy;
        answer["status"] = cell.StatusName();  // the offer's state after the press
        return answer;
      }
    // Reached when the cell has no such button at present; the status in the message tells which
    // state the offer is in.
    throw DriverError("the offer of item \"" + l.args[1] + "\" shows no " + l.args[2] + " control (" +
                      cell.StatusName() + ")");
  });
}

void FixtureCash(const DriverLine& l) {
  const int cents = WholeNumber(l, "fixture cash CENTS");
  Cashbacks* bridge = Singleton<Cashbacks>::Instance();
  GameManager* manager = GameManager::Instance();
  // All three are checked before collecting, so a refusal leaves the cash untouched.
  if (!bridge || !manager || FxSdk::GetFxStatus() != FxStatus::FX_OPEN)
    throw DriverError("the cash-reward engine is not open: no cash can be collected yet");
  bridge->CollectCashAmount(static_cast<float>(cents));
  manager->Fetch_PaypalCash();  // into the model, which moves the cash meters
}

void FixtureGems(const DriverLine& l) {
  const int gems = WholeNumber(l, "fixture gems N");
  Gems* meter = AnyGemMeter();
  if (!meter) throw DriverError("no gem meter on screen");
  DataGameSave::CheckInit();
  // Shifts the meter by the gap between the wanted and the saved balance, not straight to N,
  // because the meter's value may differ from the saved one. With the meter at 120, 100 saved and
  // 50 asked, it is set to 120 + 50 - 100 = 70, a move of -50.
  meter->Value(meter->Value() + gems - DataGameSave::data->Gem());
}
