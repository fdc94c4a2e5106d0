#pragma once
// What one simulated player earned, cost and did. Shards and worker processes hand these over as
// JSON lines, so a summary can be made again from any set of them.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sim {

struct PlayerResult {
  int index = 0;
  std::string configTag;         // which configuration of a comparison ("base" or "other")
  double playedHours = 0;
  double centsCollected = 0;     // cash the player's gifts and exchanges added
  double centsPaidOut = 0;       // offer values of the cash-outs the server accepted
  int giftsOffered = 0;
  int giftsCollected = 0;
  int videosWatched = 0;         // watched to the end
  int reviewsSent = 0;
  int reviewsAccepted = 0;
  int reviewsRefused = 0;
  int moves = 0;
  int movesRefused = 0;
  int games = 0;
  std::vector<double> offerReachedHours;  // per cash-out offer: first hour the balance reached it; -1 never
  std::vector<double> curve;              // cumulative cents collected at the end of each tenth of an hour

  nlohmann::ordered_json ToJson() const;
  static PlayerResult FromJson(const nlohmann::json& j);
};

}  // namespace sim
