/*
 * Sends the simulated player from the play screen to the home screen's cash popups and back,
 * through text commands to the driver and the JSON state it answers with. Visit sizes the
 * per-offer flags, asks SomethingToDo whether the trip is worth making, then runs Exchange before
 * CashOut so that cash just gained can already reach an offer. CashOut refreshes the flags from
 * the popup's cells and passes single offers to Redeem and Activate; the next visit's
 * SomethingToDo reads those flags. Presses go through the driver, while balances come straight
 * from the game's save data.
 */
#include "Cashier.h"

#include "economy/GameConstants.h"
#include "fx/Cashbacks.h"
#include "persistence/DataGameSave.h"

using persistence::DataGameSave;
using shell::Singleton;
using fx::Cashbacks;
using economy::GameConstants;

namespace sim {

namespace {
constexpr double kNextVideoSeconds = 1.5;  // the next video's loading after one closed

// The gems an exchange offer of `cents` costs, as the exchange prices it: whole dollars at the
// game's fixed rate.
int GemPrice(int cents) { return cents / 100 * GameConstants::exchange_gem / GameConstants::exchange_paypal; }

// Without save data the player counts as having no gems, so no exchange looks affordable.
int Gems() { return DataGameSave::data ? DataGameSave::data->Gem() : 0; }
}  // namespace

int Cashier::CheapestExchange() {
  auto* cash = Singleton<Cashbacks>::Instance();
  int cheapest = 0;
  for (int i = 0; cash && i < kOfferCount; ++i) {
    // GemPrice drops the cents below a whole dollar first: 250 cents are priced as 2 dollars, and
    // 99 cents come to 0 and are passed over below.
    const int price = GemPrice(cash->GetItem(i).value);
    if (price > 0 && (cheapest == 0 || price < cheapest)) cheapest = price;
  }
  return cheapest;
}

bool Cashier::CanExchange() {
  // A cheapest price of 0 means that no offer has a price; without the test for it, any gem count
  // would pass.
  const int cheapest = CheapestExchange();
  return cheapest > 0 && Gems() >= cheapest;
}

// Redeem compares this count before and after its press to learn whether a cash-out was recorded.
size_t Cashier::CashOuts() { return command_("state")["ledger"]["cashOuts"].size(); }

double Cashier::Cash() { return DataGameSave::data ? DataGameSave::data->Paypal() : 0; }

bool Cashier::Shown(const std::string& popup) {
  const nlohmann::json state = command_("state");  // kept: the loop reads into it
  for (const auto& name : state["popups"])
    if (name == popup) return true;
  return false;
}

bool Cashier::SomethingToDo() {
  auto* cash = Singleton<Cashbacks>::Instance();
  if (!cash || !DataGameSave::data) return false;
  if (CanExchange()) return true;
  // The flags must have been sized by Visit first. An offer waiting for videos is reason enough
  // for a trip whatever the balance; an offer not yet redeemed needs the balance to cover its
  // value.
  for (size_t i = 0; i < redeemed_.size(); ++i) {
    if (activating_[i]) return true;
    const int value = cash->GetItem(static_cast<int>(i)).value;
    if (!redeemed_[i] && value > 0 && Cash() >= value) return true;
  }
  return false;
}

void Cashier::Visit() {
  // Resizing fills in false on the first visit only; later visits keep what the last CashOut
  // noted.
  redeemed_.resize(kOfferCount, false);
  activating_.resize(kOfferCount, false);
  claimed_.resize(kOfferCount, false);
  if (!SomethingToDo()) return;
  if (!Press("PlayScene.OnPause")) return;
  wait_(0.6);
  if (!Press("PopupSettingPlay.OnHome")) {
    // When HOME can't be pressed, the pause popup is closed again so that play can go on.
    Press("PopupSettingPlay.OnClose");
    wait_(0.6);
    return;
  }
  wait_(2);
  // The chance is drawn only when an exchange is affordable, so a visit without one takes no
  // number from the bot's random sequence here.
  if (CanExchange() && bot_.Chance(profile_.exchangeGems)) Exchange();
  CashOut();
  if (!Press("HomeScene.OnContinue")) Press("HomeScene.OnPlay");
  wait_(1);
}

void Cashier::Exchange() {
  if (!Press("HomeScene.OnGem")) return;
  wait_(0.6);
  // The dearest exchange offer the gems buy, named by its item.
  std::string item;
  int dearest = 0;
  const nlohmann::json cells = command_("state")["cells"];  // kept: the loop reads into it
  for (const auto& cell : cells) {
    const int price = GemPrice(cell.value("value", 0));
    // With 500 gems and prices of 200, 400 and 600, the 400 offer wins. Of equal prices the first
    // one stays.
    if (cell.value("popup", "") == "PopupExchange" && price > 0 && price <= Gems() && price > dearest) {
      item = cell.value("item", "");
      dearest = price;
    }
  }
  if (!item.empty() && Offer("PopupExchange", item, "redeem") && Shown("PopupExchangeRedeem")) {
    wait_(0.6);
    Press("PopupExchangeRedeem.OnRedeem");
    wait_(0.6);
    // An alert is answered first, then the redeem popup is closed if it is still up, so that the
    // exchange popup can be closed last.
    if (!command_("state")["alerts"].empty()) command_("alert ok");
    if (Shown("PopupExchangeRedeem")) Press("PopupExchangeRedeem.OnClose");
    wait_(0.6);
  }
  Press("PopupExchange.OnClose");
  wait_(0.6);
}

void Cashier::CashOut() {
  if (!Press("HomeScene.OnPaypal")) return;
  wait_(0.6);
  bool redeemed = false;
  // This is one snapshot for the whole loop: what Redeem and Activate change does not show in the
  // statuses of later cells.
  const nlohmann::json cells = command_("state")["cells"];  // kept: the loop reads into it
  for (const auto& cell : cells) {
    const int index = cell.value("index", -1);
    const std::string item = cell.value("item", "");
    const std::string status = cell.value("status", "");
    if (cell.value("popup", "") != "PopupPaypal" || index < 0 || index >= kOfferCount || item.empty()) continue;
    // "WatchVideo" sets both flags, "OK" clears both, and "Congratulation" sets only redeemed_.
    // The index check above keeps these writes inside the vectors.
    activating_[index] = status == "WatchVideo";
    redeemed_[index] = status != "OK";
    // An offer seen done for the first time: the player taps its Done.
    if (status == "Congratulation" && !claimed_[index]) claimed_[index] = Offer("PopupPaypal", item, "claim");
    if (status == "WatchVideo" && bot_.Chance(profile_.watchActivation)) Activate(item);
    // At most one redemption succeeds in a visit; after a refused one, later offers may still be
    // tried.
    if (status != "OK" || redeemed) continue;
    const int value = cell.value("value", 0);
    if (value <= 0 || Cash() < value || !bot_.Chance(profile_.redeemOffer)) continue;
    redeemed = Redeem(item);
    // The snapshot still says "OK" for this offer, so both flags are set by hand; the next visit
    // then comes back for its videos.
    redeemed_[index] = activating_[index] = redeemed;
  }
  if (Shown("PopupPaypal")) Press("PopupPaypal.OnClose");
  wait_(0.6);
}

bool Cashier::Offer(const std::string& popup, const std::string& item, const std::string& control) {
  return command_("offer " + popup + " " + item + " " + control).value("ok", false);
}

bool Cashier::Redeem(const std::string& item) {
  const size_t before = CashOuts();
  if (!Offer("PopupPaypal", item, "redeem") || !Shown("PopupPaypalRedeem")) return false;
  wait_(0.4);
  command_("type PopupPaypalRedeem.emailInput player" + std::to_string(result_.index) + "@example.com");
  if (!Press("PopupPaypalRedeem.OnRedeem")) return false;
  // Counts each request sent, whatever the answer turns out to be.
  ++result_.reviewsSent;
  // Waits for the congratulation or an alert, in at most 50 steps of 0.1, about 5 seconds of
  // waiting.
  for (int i = 0; i < 50 && !Shown("PopupCongratulationPaypal") && command_("state")["alerts"].empty(); ++i) wait_(0.1);
  // Whether the server accepted it is what the game's ledger says: a cash-out more, of this item.
  const auto cashOuts = command_("state")["ledger"]["cashOuts"];
  if (cashOuts.size() > before && cashOuts.back().value("item", "") == item) {
    wait_(0.6);
    Press("PopupCongratulationPaypal.OnOK");
    wait_(0.6);
    return true;
  }
  // Not accepted: the alert and the popup are cleared away so that CashOut can go on with the next
  // cell.
  if (!command_("state")["alerts"].empty()) command_("alert ok");
  if (Shown("PopupPaypalRedeem")) Press("PopupPaypalRedeem.OnClose");
  wait_(0.6);
  return false;
}

void Cashier::Activate(const std::string& item) {
  const bool toEnd = bot_.Chance(profile_.watchToEnd);
  // Whether the video is watched to its end is settled before the press, so that the choice is in
  // place when the video starts.
  command_(toEnd ? "ad complete" : "ad early");
  if (!Offer("PopupPaypal", item, "video")) return;
  // The video plays only when one was loaded; the player waits for it to end, no longer.
  for (int i = 0; i < 100 && AdvertShown(); ++i) wait_(0.1);
  wait_(kNextVideoSeconds);
}

bool Cashier::AdvertShown() { return command_("state")["advert"] != "none"; }

}  // namespace sim
