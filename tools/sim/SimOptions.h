#pragma once
// The simulator's command line:
//   pipmerge-sim --config FILE [--players N] [--hours H] [--days D] [--profile FILE] [--seed S] [--jobs J]
//                [--out DIR] [--compare OTHER.json] [--shard I/N] [--keep-data DIR]
//                [--ecpm-rewarded USD] [--ecpm-interstitial USD] [--ecpm-banner USD] [--after-session CMD]
//   pipmerge-sim merge DIR... [--out DIR]
#include <cstdint>
#include <string>
#include <vector>

namespace sim {

struct SimOptions {
  bool merge = false;
  std::vector<std::string> mergeDirs;
  std::string config;
  std::string compare;
  std::string profile;  // empty: the default profile
  int players = 100;
  double hours = 0;  // 0 when not given: 2 unless --days is
  double days = 0;   // 0: not given
  uint64_t seed = 1;
  int jobs = 0;  // 0: one per core
  std::string out = "sim-out";
  // eCPMs in dollars per 1,000 impressions; a negative one: the profile's
  double ecpmRewarded = -1, ecpmInterstitial = -1, ecpmBanner = -1;
  std::string keepData;  // empty: players' data directories are removed; else each is kept in this folder
  std::string afterSession;  // empty: none; else a shell command run on a player's data directory between sessions
  int shardIndex = 1, shardCount = 1;  // --shard I/N, I from 1

  // False with `error` saying what is wrong.
  static bool Parse(int argc, char** argv, SimOptions& options, std::string& error);
  static const char* Usage();
  bool Sharded() const { return shardCount > 1; }
  // Whether player `index` belongs to this run's shard.
  bool Owns(int index) const { return index % shardCount == shardIndex - 1; }
};

}  // namespace sim
