/*
 * Adds up a player's ledgers over all launches and checks the sums against the engine's counters.
 * Read replaces the running launch's ledger with a newer snapshot and EndLaunch moves it among the
 * ended ones, so a growing ledger is counted once. What each launch records for itself is summed
 * through ForEachLaunch, while balances and other standing totals come from Latest alone. Fill
 * turns both kinds into a PlayerResult, and Reconcile fills one of its own to compare them.
 */
#include "LedgerBook.h"

#include <cmath>
#include <fmt/format.h>

namespace sim {

namespace {
constexpr double kCent = 0.005;  // half a cent: figures agree when they round to the same cent

// A member of a ledger, or an empty one: a missing part of a ledger counts nothing.
const nlohmann::json& Part(const nlohmann::json& j, const char* name) {
  // Static, because the function returns a reference that must outlive the call. Being an object,
  // it lets chained Part and value calls fall through to their defaults.
  static const nlohmann::json none = nlohmann::json::object();
  if (!j.is_object()) return none;
  const auto it = j.find(name);
  return it == j.end() ? none : *it;
}

double Cents(const nlohmann::json& launch, const char* source) {
  return Part(Part(launch, "collected"), source).value("cents", 0.0);
}
int Count(const nlohmann::json& launch, const char* source) {
  return Part(Part(launch, "collected"), source).value("count", 0);
}
double Gems(const nlohmann::json& launch, const char* source, const char* way) {
  return Part(Part(launch, "gemMoves"), source).value(way, 0.0);
}
}

// The snapshot is replaced, not added to. EndLaunch has to come before the first Read of a new
// launch, or the old launch's figures are overwritten.
void LedgerBook::Read(const nlohmann::json& ledger) { current_ = ledger; }

void LedgerBook::EndLaunch() {
  // Null means that no ledger was read since the last launch ended, so a second call adds no empty
  // launch.
  if (current_.is_null()) return;
  ended_.push_back(std::move(current_));
  current_ = nullptr;
}

const nlohmann::json& LedgerBook::Latest() const {
  static const nlohmann::json none = nlohmann::json::object();
  // Between EndLaunch and the next Read the last ended launch answers. The reference points into
  // the book, so it must not be kept across Read or EndLaunch.
  if (current_.is_object()) return current_;
  return ended_.empty() ? none : ended_.back();
}

int LedgerBook::OfferOf(const std::string& item) const {
  for (size_t i = 0; i < offerItems_.size(); ++i)
    if (offerItems_[i] == item) return static_cast<int>(i);
  // Also the answer for every item while the offer names are unset.
  return -1;
}

double LedgerBook::Collected() const {
  double cents = 0;
  ForEachLaunch([&](const nlohmann::json& launch) {
    for (const char* source : kCashSources) cents += Cents(launch, source);
  });
  return cents;
}

int LedgerBook::CashOuts() const {
  int count = 0;
  ForEachLaunch([&](const nlohmann::json& launch) { count += static_cast<int>(Part(launch, "cashOuts").size()); });
  return count;
}

// The index must be a real offer's, 0 or above: -1 would match cash-outs whose item is unknown.
bool LedgerBook::CashedOut(int index) const {
  bool found = false;
  ForEachLaunch([&](const nlohmann::json& launch) {
    for (const auto& out : Part(launch, "cashOuts")) found = found || OfferOf(out.value("item", "")) == index;
  });
  return found;
}

// Fields that are added to are reset first, so filling the same result again gives the same
// figures instead of doubling them. Fields the ledger does not supply, such as moves and
// reviewsSent, are left alone.
void LedgerBook::Fill(PlayerResult& r) const {
  r.centsFrom.assign(kCashSourceCount, 0);
  r.gemsEarnedFrom.assign(kGemSourceCount, 0);
  r.gemsSpentOn.assign(kGemSourceCount, 0);
  r.offerPaidCents.assign(kOfferCount, 0);
  r.centsPaidOut = 0;
  r.giftsCollected = r.exchanges = r.videosWatched = r.videosShown = r.interstitialsShown = r.reviewsAccepted = 0;
  r.bannerSeconds = 0;
  ForEachLaunch([&](const nlohmann::json& launch) {
    for (int s = 0; s < kCashSourceCount; ++s) r.centsFrom[s] += Cents(launch, kCashSources[s]);
    r.giftsCollected += Count(launch, "gift");
    r.exchanges += Count(launch, "exchange");
    for (int s = 0; s < kGemSourceCount; ++s) {
      r.gemsEarnedFrom[s] += Gems(launch, kGemSources[s], "earned");
      r.gemsSpentOn[s] += Gems(launch, kGemSources[s], "spent");
    }
    for (const auto& out : Part(launch, "cashOuts")) {
      const double cents = out.value("cents", 0.0);
      // Counted before the offer is looked up: a cash-out with an unknown item adds to the total
      // paid out but to no single offer.
      r.centsPaidOut += cents;
      ++r.reviewsAccepted;
      if (const int offer = OfferOf(out.value("item", "")); offer >= 0 && offer < kOfferCount) r.offerPaidCents[offer] += cents;
    }
    r.bannerSeconds += launch.value("bannerSeconds", 0.0);
    for (const auto& advert : Part(launch, "adverts")) {
      if (advert.value("kind", "") == "rewardedVideo") {
        r.videosShown += advert.value("shown", 0);
        r.videosWatched += advert.value("completed", 0);
      } else if (advert.value("kind", "") == "interstitial") {
        r.interstitialsShown += advert.value("shown", 0);
      }
    }
  });
  // The totals are summed from the per-source lists, so they can only be taken once all launches
  // are in.
  r.centsCollected = 0;
  for (double cents : r.centsFrom) r.centsCollected += cents;
  r.gemsEarned = r.gemsSpent = 0;
  for (int s = 0; s < kGemSourceCount; ++s) {
    r.gemsEarned += r.gemsEarnedFrom[s];
    r.gemsSpent += r.gemsSpentOn[s];
  }
  // These are standing figures, not amounts per launch; summing them over launches would count the
  // same gems or days again.
  r.endGems = Latest().value("gems", 0.0);
  r.collections = Latest().value("collections", 0);
  r.endBalance = Balance();
  r.activeDays = Latest().value("activeDay", 0);
}

// Checks cents, gems, collections and review ids in that order and reports only the first
// disagreement. Cents may differ by kCent, the others must match exactly.
std::string LedgerBook::Reconcile() const {
  PlayerResult r;
  Fill(r);
  // A player starts on a fresh data directory: the balance began at 0.
  const double expected = r.endBalance + r.centsPaidOut;
  // With 120.00 collected, a balance of 70.00 and 50.00 paid out, both sides are 120.00 and agree;
  // 120.01 collected would be off by 0.01 and reported.
  if (std::fabs(r.centsCollected - expected) > kCent)
    return fmt::format("the ledger's sources add up to {:.2f} cents collected, the engine's balance {:.2f} plus {:.2f} "
                       "paid out to {:.2f}",
                       r.centsCollected, r.endBalance, r.centsPaidOut, expected);
  // The gem balance, too, began at 0: what was earned less what was spent is what is stored.
  if (r.gemsEarned - r.gemsSpent != r.endGems)
    return fmt::format("the ledger's gem moves add up to {:.0f} gems ({:.0f} earned less {:.0f} spent), the stored "
                       "gem balance is {:.0f}",
                       r.gemsEarned - r.gemsSpent, r.gemsEarned, r.gemsSpent, r.endGems);
  // Takes in every cash source, not just gifts and exchanges.
  int counted = 0;
  ForEachLaunch([&](const nlohmann::json& launch) {
    for (const char* source : kCashSources) counted += Count(launch, source);
  });
  if (counted != r.collections)
    return fmt::format("the ledger counts {} collections, the engine {}", counted, r.collections);
  std::vector<std::string> ids;
  ForEachLaunch([&](const nlohmann::json& launch) {
    for (const auto& out : Part(launch, "cashOuts")) ids.push_back(out.value("reviewId", ""));
  });
  const nlohmann::json& kept = Part(Latest(), "reviewIds");
  // An absent list comes back from Part as an empty object, which does not equal an empty array,
  // so anything empty is turned into an array first. The ids must also stand in the same order,
  // oldest launch first.
  if ((kept.empty() ? nlohmann::json::array() : kept) != nlohmann::json(ids))
    return fmt::format("the ledger holds {} cash-outs ({}), the engine's review ids are {}", ids.size(),
                       nlohmann::json(ids).dump(), kept.dump());
  return "";
}

}  // namespace sim
