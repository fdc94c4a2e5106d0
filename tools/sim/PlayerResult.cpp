/*
 * Turns one player's tallies into a JSON object and back, with the same set of keys on both sides,
 * so a field added to one function belongs in the other too.
 */
#include "PlayerResult.h"

namespace sim {

// ordered_json keeps the keys in the order written here. The tag is stored under "config", not
// under its member name.
nlohmann::ordered_json PlayerResult::ToJson() const {
  return {{"index", index},
          {"config", configTag},
          {"playedHours", playedHours},
          {"centsCollected", centsCollected},
          {"centsPaidOut", centsPaidOut},
          {"giftsOffered", giftsOffered},
          {"giftsCollected", giftsCollected},
          {"videosWatched", videosWatched},
          {"reviewsSent", reviewsSent},
          {"reviewsAccepted", reviewsAccepted},
          {"reviewsRefused", reviewsRefused},
          {"moves", moves},
          {"movesRefused", movesRefused},
          {"games", games},
          {"offerReachedHours", offerReachedHours},
          {"curve", curve}};
}

// No key is optional: at() throws when one is missing and get() when its type cannot be converted.
// A -1 in offerReachedHours comes back as it was, still meaning that the offer was not reached.
PlayerResult PlayerResult::FromJson(const nlohmann::json& j) {
  PlayerResult r;
  r.index = j.at("index").get<int>();
  r.configTag = j.at("config").get<std::string>();
  r.playedHours = j.at("playedHours").get<double>();
  r.centsCollected = j.at("centsCollected").get<double>();
  r.centsPaidOut = j.at("centsPaidOut").get<double>();
  r.giftsOffered = j.at("giftsOffered").get<int>();
  r.giftsCollected = j.at("giftsCollected").get<int>();
  r.videosWatched = j.at("videosWatched").get<int>();
  r.reviewsSent = j.at("reviewsSent").get<int>();
  r.reviewsAccepted = j.at("reviewsAccepted").get<int>();
  r.reviewsRefused = j.at("reviewsRefused").get<int>();
  r.moves = j.at("moves").get<int>();
  r.movesRefused = j.at("movesRefused").get<int>();
  r.games = j.at("games").get<int>();
  r.offerReachedHours = j.at("offerReachedHours").get<std::vector<double>>();
  r.curve = j.at("curve").get<std::vector<double>>();
  return r;
}

}  // namespace sim
