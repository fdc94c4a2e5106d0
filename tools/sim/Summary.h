#pragma once
// What a run's players add up to: rates per hour of play with 95 % intervals across players,
// how many reach each cash-out offer and how soon, the reviews, and (for a comparison) the
// per-player differences between two configurations on the same seeds.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "PlayerResult.h"

namespace sim {

// What advertisers pay, in dollars per 1,000 impressions: the profile's or the command line's.
struct Ecpm {
  static constexpr double kBannerRefreshSeconds = 30;  // a banner on screen is a new impression this often
  double rewarded = 0;
  double interstitial = 0;
  double banner = 0;
};

struct RunInfo {
  std::string config;
  std::string compare;  // empty: no comparison
  std::string profile;
  int players = 0;
  double hours = 0;  // of play; 0: only days
  double days = 0;   // of the wall clock; 0: only hours
  uint64_t seed = 0;
  Ecpm ecpm;
  // SHA-256 of the files' contents: shards of one run name the same contents, wherever they lie.
  std::string configDigest, compareDigest, profileDigest;
  std::string afterSession;  // the command run between sessions; empty: none
  std::vector<std::string> warnings;  // said on standard error as well

  nlohmann::ordered_json ToJson() const;
  // What makes two shards parts of one run: everything but where the files lay.
  nlohmann::ordered_json Identity() const;
  static RunInfo FromJson(const nlohmann::json& j);
};

struct Estimate {
  double mean = 0;
  double halfWidth = 0;  // of the 95 % interval; 0 with fewer than two players
};

class Summary {
 public:
  // `results` may come in any order and hold both configurations of a comparison.
  Summary(RunInfo info, std::vector<PlayerResult> results);

  nlohmann::ordered_json ToJson() const;
  std::string Table() const;
  std::string PlayersCsv() const;
  // Writes summary.json and players.csv into `dir`, and the plot when gnuplot is there.
  bool Write(const std::string& dir, std::string& error) const;

  static Estimate Mean(const std::vector<double>& values);

 private:
  std::vector<PlayerResult> Of(const std::string& tag) const;
  nlohmann::ordered_json ConfigJson(const std::vector<PlayerResult>& players) const;
  nlohmann::ordered_json DifferenceJson(const std::vector<PlayerResult>& base, const std::vector<PlayerResult>& other) const;
  bool Plot(const std::string& dir) const;

  RunInfo info_;
  std::vector<PlayerResult> results_;
};

}  // namespace sim
