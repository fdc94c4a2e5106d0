#include "Cashier.h"

#include "fx/Cashbacks.h"
#include "persistence/DataGameSave.h"

namespace sim {

namespace {
constexpr int kExchangeGems = 5000;  // what the exchange's one offer costs
constexpr double kVideoSeconds = 7;  // the stand-in's video, its close and the next one's loading
}  // namespace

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
  if (DataGameSave::data->Gem() >= kExchangeGems) return true;
  for (size_t i = 0; i < redeemed_.size(); ++i) {
    if (activating_[i]) return true;
    const int value = cash->GetItem(static_cast<int>(i)).value;
    if (!redeemed_[i] && value > 0 && Cash() >= value) return true;
  }
  return false;
}

void Cashier::Visit() {
  redeemed_.resize(kOfferCount, false);
  activating_.resize(kOfferCount, false);
  if (!SomethingToDo()) return;
  if (!Press("PlayScene.OnPause")) return;
  wait_(0.6);
  if (!Press("PopupSettingPlay.OnHome")) {
    Press("PopupSettingPlay.OnClose");
    wait_(0.6);
    return;
  }
  wait_(2);
  if (DataGameSave::data && DataGameSave::data->Gem() >= kExchangeGems && bot_.Chance(profile_.exchangeGems)) Exchange();
  CashOut();
  if (!Press("HomeScene.OnContinue")) Press("HomeScene.OnPlay");
  wait_(1);
}

void Cashier::Exchange() {
  if (!Press("HomeScene.OnGem")) return;
  wait_(0.6);
  if (Press("PopupExchangeRedeemCell.OnRedeem 0")) {
    wait_(0.6);
    Press("PopupExchangeRedeem.OnRedeem");
    wait_(0.6);
    if (!command_("state")["alerts"].empty()) command_("alert ok");
    if (Shown("PopupExchangeRedeem")) Press("PopupExchangeRedeem.OnClose");
    wait_(0.6);
  }
  Press("PopupExchange.OnClose");
  wait_(0.6);
}

void Cashier::CashOut() {
  auto* cash = Singleton<Cashbacks>::Instance();
  if (!cash || !Press("HomeScene.OnPaypal")) return;
  wait_(0.6);
  const auto cells = command_("state")["cells"];
  bool redeemed = false;
  for (const auto& cell : cells) {
    const int index = cell.value("index", -1);
    const std::string status = cell.value("status", "");
    if (index < 0 || index >= kOfferCount) continue;
    activating_[index] = status == "WatchVideo";
    redeemed_[index] = status != "OK";
    if (status == "WatchVideo" && bot_.Chance(profile_.watchActivation)) Activate(index);
    if (status != "OK" || redeemed) continue;
    const int value = cash->GetItem(index).value;
    if (value <= 0 || Cash() < value || !bot_.Chance(profile_.redeemOffer)) continue;
    redeemed = Redeem(index);
    redeemed_[index] = activating_[index] = redeemed;
  }
  if (Shown("PopupPaypal")) Press("PopupPaypal.OnClose");
  wait_(0.6);
}

bool Cashier::Redeem(int cell) {
  const size_t before = CashOuts();
  if (!Press("PopupPaypalCell.OnRedeem " + std::to_string(cell))) return false;
  wait_(0.4);
  command_("type PopupPaypalRedeem.emailInput player" + std::to_string(result_.index) + "@example.com");
  if (!Press("PopupPaypalRedeem.OnRedeem")) return false;
  ++result_.reviewsSent;
  for (int i = 0; i < 50 && !Shown("PopupCongratulationPaypal") && command_("state")["alerts"].empty(); ++i) wait_(0.1);
  // Whether the server accepted it is what the game's ledger says: a cash-out more.
  if (CashOuts() > before) {
    wait_(0.6);
    Press("PopupCongratulationPaypal.OnOK");
    wait_(0.6);
    return true;
  }
  if (!command_("state")["alerts"].empty()) command_("alert ok");
  if (Shown("PopupPaypalRedeem")) Press("PopupPaypalRedeem.OnClose");
  wait_(0.6);
  return false;
}

void Cashier::Activate(int cell) {
  const bool toEnd = bot_.Chance(profile_.watchToEnd);
  command_(toEnd ? "ad complete" : "ad early");
  if (!Press("PopupPaypalCell.OnVideo " + std::to_string(cell))) return;
  wait_(kVideoSeconds);
  if (toEnd) ++result_.videosWatched;
}

}  // namespace sim
