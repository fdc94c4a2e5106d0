/*
 * Gathers the game's money records into one JSON object, and into a small set of marks that is
 * cheap to compare. BuildLedger takes its figures from the achievement counters, the cash and gem
 * ledgers, the stored offer stages, the game manager's countdowns and the local SDK's advert
 * tally. ReadLedgerMarks reads a few of the same sources through the same Stage, Countdown and
 * Currency helpers, so the two agree on what a slot's state is. Parts whose owner is absent are
 * reported as empty, zero or a default rather than as an error.
 */
#include "app/driver/LedgerReport.h"

#include <array>
#include <cmath>
#include <sstream>

#include "fx/CashLedger.h"
#include "fx/Cashbacks.h"
#include "fx/FxAchievementManager.h"
#include "fx/FxStore.h"
#include "persistence/DataGameSave.h"
#include "persistence/GemLedger.h"
#include "engine/platform/Prefs.h"
#include "services/LocalPublisherSdk.h"
#include "shell/GameManager.h"

using persistence::DataGameSave;
using persistence::GemLedger;
using shell::GameManager;
using shell::Singleton;
using fx::CashLedger;
using fx::Cashbacks;
using fx::FxAchievementManager;
using fx::FxStore;

using nlohmann::ordered_json;

namespace {
// The ids are stored as one comma-joined string. Empty pieces are dropped, so "a,,b" gives two ids
// and an empty string gives an empty array.
ordered_json ReviewIds() {
  ordered_json ids = ordered_json::array();
  std::istringstream joined(FxStore::GetString(FxAchievementManager::REVIEW_ID, ""));
  for (std::string id; std::getline(joined, id, ',');)
    if (!id.empty()) ids.push_back(id);
  return ids;
}

// Every source gets an entry, even one that has collected nothing, so a reader can look up a name
// without testing for it. This relies on the sources being numbered from 0 to kSources - 1.
ordered_json Collected() {
  ordered_json sources = ordered_json::object();
  for (int i = 0; i < CashLedger::kSources; ++i) {
    const auto source = static_cast<CashLedger::Source>(i);
    const CashLedger::Collected& sum = CashLedger::CollectedFrom(source);
    sources[CashLedger::Name(source)] = {{"cents", sum.cents}, {"count", sum.count}};
  }
  return sources;
}

// The gem balance's moves by source, earned and spent (GemLedger).
ordered_json GemMoves() {
  ordered_json sources = ordered_json::object();
  for (int i = 0; i < GemLedger::kSources; ++i) {
    const auto source = static_cast<GemLedger::Source>(i);
    const GemLedger::Moves& moves = GemLedger::Of(source);
    sources[GemLedger::Name(source)] = {{"earned", moves.earned}, {"spent", moves.spent}};
  }
  return sources;
}

ordered_json CashOuts() {
  ordered_json outs = ordered_json::array();
  for (const CashLedger::CashOut& out : CashLedger::CashOuts())
    outs.push_back({{"reviewId", out.reviewId}, {"item", out.item}, {"itemValue", out.itemValue}, {"cents", out.cents}});
  return outs;
}

// Each cash-out slot's stage ("none", "accepted": videos still owed, "activated": all watched)
// and its processing countdown's seconds left (-1 none, 0 over).
int Stage(int slot) {
  // The keys are made once: the simulator reads every slot's stage at each of its looks.
  static const auto keys = [] {
    std::array<std::string, GameManager::SLOT_COUNT> made;
    for (int i = 0; i < GameManager::SLOT_COUNT; ++i) made[i] = "VLX_Paypal_item" + std::to_string(i);
    return made;
  }();
  // A slot with nothing stored reads as 0, which is no order. The at() throws on a slot outside
  // the array instead of reading past it.
  return engine::Prefs::GetInt(keys.at(static_cast<size_t>(slot)), 0);
}

int Countdown(const GameManager* manager, int slot) {
  // -1 as the game manager keeps a slot without an order
  return manager && manager->paypal_duration.contains(slot) ? manager->paypal_duration.at(slot) : -1;
}

ordered_json Offers() {
  ordered_json offers = ordered_json::array();
  const GameManager* manager = GameManager::Instance();
  for (int slot = 0; slot < GameManager::SLOT_COUNT; ++slot) {
    // Stored 1 is reported as accepted and -1 as activated; any other number falls through to
    // "none".
    const int stage = Stage(slot);
    offers.push_back({{"slot", slot},
                      {"stage", stage == 1 ? "accepted" : stage == -1 ? "activated" : "none"},
                      {"countdown", Countdown(manager, slot)}});
  }
  return offers;
}

// The name under which the cash counters are looked up. Without the bridge a fixed name stands in,
// so the ledger can still be built.
std::string Currency() {
  Cashbacks* bridge = Singleton<Cashbacks>::Instance();
  return bridge ? bridge->currency : "PayPal";
}

ordered_json Adverts() {
  ordered_json adverts = ordered_json::array();
  auto* sdk = dynamic_cast<LocalPublisherSdk*>(&PublisherSdk::Instance());
  // Only the local SDK keeps a tally; with another one the list stays empty.
  if (!sdk) return adverts;
  for (const auto& [key, count] : sdk->Tally())
    adverts.push_back({{"kind", key.first}, {"placement", key.second}, {"shown", count.shown}, {"completed", count.completed}});
  return adverts;
}
}  // namespace

ordered_json BuildLedger() {
  // Read once, so that all the counters below are for the same currency.
  const std::string currency = Currency();
  ordered_json ledger;
  ledger["balance"] = FxAchievementManager::GetCash(currency);
  ledger["randomCash"] = FxAchievementManager::GetRandomCash(currency);
  ledger["fixCash"] = FxAchievementManager::GetFixCash(currency);
  ledger["collections"] = FxAchievementManager::GetAchievement(FxAchievementManager::GET_CASH_NUMBER, currency);
  ledger["todayCollected"] = FxAchievementManager::GetAchievement(FxAchievementManager::TODAY_GET_CASH_NUMBER, currency);
  ledger["activeDay"] = FxStore::GetInt(FxAchievementManager::ACTIVE_DAY);
  ledger["lastDate"] = FxStore::GetString(FxAchievementManager::LAST_DATE, "");
  ledger["reviewIds"] = ReviewIds();
  ledger["collected"] = Collected();
  ledger["cashOuts"] = CashOuts();
  ledger["offers"] = Offers();
  // Zero also stands for data that is not loaded yet.
  ledger["gems"] = DataGameSave::data ? DataGameSave::data->Gem() : 0;
  ledger["gemMoves"] = GemMoves();
  ledger["adverts"] = Adverts();
  auto* sdk = dynamic_cast<LocalPublisherSdk*>(&PublisherSdk::Instance());
  // Rounded to thousandths to keep the figure short: 12.34567 becomes 12346 / 1000 = 12.346.
  ledger["bannerSeconds"] = sdk ? std::round(sdk->BannerSeconds() * 1000) / 1000 : 0.0;
  return ledger;
}

// Takes counts and flags where the ledger has lists and strings, so a caller can look often and
// build the full ledger only when the marks differ.
LedgerMarks ReadLedgerMarks() {
  LedgerMarks marks;
  marks.balance = FxAchievementManager::GetCash(Currency());
  for (int i = 0; i < CashLedger::kSources; ++i)
    marks.collections[i] = CashLedger::CollectedFrom(static_cast<CashLedger::Source>(i)).count;
  marks.cashOuts = CashLedger::CashOuts().size();
  const GameManager* manager = GameManager::Instance();
  for (int slot = 0; slot < GameManager::SLOT_COUNT; ++slot) {
    marks.stages[slot] = Stage(slot);
    // Only the arrival at 0 is marked, not the seconds left: a countdown going from 30 to 29
    // leaves the marks equal, and a slot without an order (-1) counts as not over.
    marks.countdownOver[slot] = Countdown(manager, slot) == 0;
  }
  return marks;
}
