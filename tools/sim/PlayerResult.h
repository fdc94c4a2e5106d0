#pragma once
// What one simulated player earned, cost and did. Shards and worker processes hand these over as
// JSON lines, so a summary can be made again from any set of them. Every figure of money and of
// adverts comes from the game's own ledger (the driver state's `ledger`), never from the screen.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sim {

// Where the cash-reward engine's collected cents came from, in the ledger's order.
inline constexpr const char* kCashSources[] = {"gift", "exchange", "event", "other"};
inline constexpr int kCashSourceCount = 4;
// Where the gem balance's moves came from, in the ledger's order.
inline constexpr const char* kGemSources[] = {"start", "score", "exchange", "powerUp", "engine", "other"};
inline constexpr int kGemSourceCount = 6;
// The cash-out popup's offers.
inline constexpr int kOfferCount = 4;

struct PlayerResult {
  int index = 0;
  std::string configTag;         // which configuration of a comparison ("base" or "other")
  double playedHours = 0;
  int activeDays = 0;            // days the game was started on, by the engine's own "active_day"
  double centsCollected = 0;     // the sum of centsFrom
  std::vector<double> centsFrom = std::vector<double>(kCashSourceCount, 0);  // by kCashSources
  double centsPaidOut = 0;       // the sum of offerPaidCents
  std::vector<double> offerPaidCents;  // per cash-out offer: cents its accepted cash-outs took
  int collections = 0;           // the engine's collection count at the end
  double endBalance = 0;         // the engine's balance at the end
  // Gems the stored balance gained and lost by source (kGemSources), and the balance at the end.
  std::vector<double> gemsEarnedFrom = std::vector<double>(kGemSourceCount, 0);
  std::vector<double> gemsSpentOn = std::vector<double>(kGemSourceCount, 0);
  double gemsEarned = 0, gemsSpent = 0;  // their sums
  double endGems = 0;
  // Cents of the cash-out offers at the end by stage: accepted with videos still owed, activated
  // with the processing countdown running, activated with it over (due).
  double owedAccepted = 0, owedActivated = 0, owedDue = 0;
  int countdownsEnded = 0;       // processing countdowns seen over
  std::vector<double> giftCentsByDay;  // cents collected from gifts on each day of the wall clock
  int giftsOffered = 0;
  int giftsCollected = 0;        // gift collections the engine recorded
  int exchanges = 0;             // exchanges of gems for cash the engine recorded
  int videosWatched = 0;         // rewarded videos the SDK showed and saw watched to the end
  int videosShown = 0;           // rewarded videos the SDK showed
  int interstitialsShown = 0;
  double bannerSeconds = 0;      // the banner on screen
  int reviewsSent = 0;
  int reviewsAccepted = 0;
  int reviewsRefused = 0;
  int moves = 0;
  int movesRefused = 0;
  int games = 0;
  std::vector<int> gameLengths;  // pieces placed in each game that ended
  std::vector<double> offerReachedHours;  // per cash-out offer: first hour the balance reached it or it was cashed out; -1 never
  std::vector<double> curve;              // cumulative cents collected at the end of each tenth of an hour
  std::string reconciliation;  // empty when the ledger agreed with the engine's counters, else what disagreed

  nlohmann::ordered_json ToJson() const;
  static PlayerResult FromJson(const nlohmann::json& j);
};

}  // namespace sim
