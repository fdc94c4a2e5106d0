/*
 * Turns a player's result into JSON and back, so that it can pass between processes and be
 * summarised later. ToJson and FromJson mirror each other key by key, and a new field has to be
 * added to both. Reading is strict: a missing key, a value of the wrong type or a per-source list
 * of the wrong length throws instead of giving a half-filled result.
 */
#include "PlayerResult.h"

namespace sim {

nlohmann::ordered_json PlayerResult::ToJson() const {
  // Each entry is a pair that starts with a string, which is how nlohmann::json knows to build an
  // object and not an array. The ordered type keeps the keys in the order written here. A double
  // that is not finite would be dumped as null, and FromJson would then refuse it.
  return {{"index", index},
          {"config", configTag},
          {"playedHours", playedHours},
          {"activeDays", activeDays},
          {"centsCollected", centsCollected},
          {"centsFrom", centsFrom},
          {"centsPaidOut", centsPaidOut},
          {"offerPaidCents", offerPaidCents},
          {"collections", collections},
          {"endBalance", endBalance},
          {"gemsEarnedFrom", gemsEarnedFrom},
          {"gemsSpentOn", gemsSpentOn},
          {"gemsEarned", gemsEarned},
          {"gemsSpent", gemsSpent},
          {"endGems", endGems},
          {"owedAccepted", owedAccepted},
          {"owedActivated", owedActivated},
          {"owedDue", owedDue},
          {"countdownsEnded", countdownsEnded},
          {"giftCentsByDay", giftCentsByDay},
          {"giftsOffered", giftsOffered},
          {"giftsCollected", giftsCollected},
          {"exchanges", exchanges},
          {"videosWatched", videosWatched},
          {"videosShown", videosShown},
          {"interstitialsShown", interstitialsShown},
          {"bannerSeconds", bannerSeconds},
          {"reviewsSent", reviewsSent},
          {"reviewsAccepted", reviewsAccepted},
          {"reviewsRefused", reviewsRefused},
          {"moves", moves},
          {"movesRefused", movesRefused},
          {"games", games},
          {"gameLengths", gameLengths},
          {"offerReachedHours", offerReachedHours},
          {"curve", curve},
          {"reconciliation", reconciliation}};
}

// Keys it does not know are ignored, but every key named here is required, so adding one makes
// lines written without it unreadable.
PlayerResult PlayerResult::FromJson(const nlohmann::json& j) {
  PlayerResult r;
  r.index = j.at("index").get<int>();
  // The key is "config" although the field is configTag; both directions must keep the short name.
  r.configTag = j.at("config").get<std::string>();
  r.playedHours = j.at("playedHours").get<double>();
  r.activeDays = j.at("activeDays").get<int>();
  r.centsCollected = j.at("centsCollected").get<double>();
  // The list read replaces the preset zeros, length included, which is why the lengths are checked
  // at the end.
  r.centsFrom = j.at("centsFrom").get<std::vector<double>>();
  r.centsPaidOut = j.at("centsPaidOut").get<double>();
  r.offerPaidCents = j.at("offerPaidCents").get<std::vector<double>>();
  r.collections = j.at("collections").get<int>();
  r.endBalance = j.at("endBalance").get<double>();
  r.gemsEarnedFrom = j.at("gemsEarnedFrom").get<std::vector<double>>();
  r.gemsSpentOn = j.at("gemsSpentOn").get<std::vector<double>>();
  r.gemsEarned = j.at("gemsEarned").get<double>();
  r.gemsSpent = j.at("gemsSpent").get<double>();
  r.endGems = j.at("endGems").get<double>();
  r.owedAccepted = j.at("owedAccepted").get<double>();
  r.owedActivated = j.at("owedActivated").get<double>();
  r.owedDue = j.at("owedDue").get<double>();
  r.countdownsEnded = j.at("countdownsEnded").get<int>();
  r.giftCentsByDay = j.at("giftCentsByDay").get<std::vector<double>>();
  r.giftsOffered = j.at("giftsOffered").get<int>();
  r.giftsCollected = j.at("giftsCollected").get<int>();
  r.exchanges = j.at("exchanges").get<int>();
  r.videosWatched = j.at("videosWatched").get<int>();
  r.videosShown = j.at("videosShown").get<int>();
  r.interstitialsShown = j.at("interstitialsShown").get<int>();
  r.bannerSeconds = j.at("bannerSeconds").get<double>();
  r.reviewsSent = j.at("reviewsSent").get<int>();
  r.reviewsAccepted = j.at("reviewsAccepted").get<int>();
  r.reviewsRefused = j.at("reviewsRefused").get<int>();
  r.moves = j.at("moves").get<int>();
  r.movesRefused = j.at("movesRefused").get<int>();
  r.games = j.at("games").get<int>();
  r.gameLengths = j.at("gameLengths").get<std::vector<int>>();
  r.offerReachedHours = j.at("offerReachedHours").get<std::vector<double>>();
  r.curve = j.at("curve").get<std::vector<double>>();
  // An empty text is a valid value and means agreement; only a missing key is an error.
  r.reconciliation = j.at("reconciliation").get<std::string>();
  // Figures are matched to kCashSources by position alone, so a list must have exactly 4 entries
  // here, and exactly 6 for each gem list below. The other lists are taken at the length they come
  // with.
  if (r.centsFrom.size() != kCashSourceCount) throw std::runtime_error("centsFrom must hold one figure per source");
  if (r.gemsEarnedFrom.size() != kGemSourceCount || r.gemsSpentOn.size() != kGemSourceCount)
    throw std::runtime_error("gemsEarnedFrom and gemsSpentOn must hold one figure per source");
  return r;
}

}  // namespace sim
