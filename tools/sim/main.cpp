// pipmerge-sim: plays the real game headless with many simulated players against a rule
// configuration and reports what they earn and what they cost.
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

#include "Profile.h"
#include "SimOptions.h"
#include "Summary.h"
#include "WorkerPool.h"
#include "server/RuleConfig.h"
#include "server/Signature.h"

namespace {
// Prints the message and returns 2, so a caller can write `return Fail(...)` from `main` or
// `Merge`. Status 3 is kept for mismatched figures and 128 plus a number for a stop signal.
int Fail(const std::string& message) {
  std::cerr << "pipmerge-sim: " << message << "\n";
  return 2;
}

std::string Digest(const std::string& path) {
  if (path.empty()) return rules::Signature::Sha256Hex("");
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return rules::Signature::Sha256Hex(text.str());
}

// Describes the run for the summary and for the first line of a shard. The digests are taken from
// the files as they are when this is called, which is after the players have been played.
sim::RunInfo InfoOf(const sim::SimOptions& o, const sim::Profile& profile, std::vector<std::string> warnings) {
  // Filled by position, so the order must follow the members of `RunInfo` from `config` to `seed`.
  sim::RunInfo info{o.config, o.compare, profile.name, o.players, o.hours, o.days, o.seed};
  // A negative flag means the profile's value holds. Zero counts as given: a flag of 0 over a
  // profile's 12 gives 0, a flag of -1 gives 12.
  auto either = [](double flag, double fromProfile) { return flag >= 0 ? flag : fromProfile; };
  info.ecpm = {either(o.ecpmRewarded, profile.ecpmRewarded), either(o.ecpmInterstitial, profile.ecpmInterstitial),
               either(o.ecpmBanner, profile.ecpmBanner)};
  info.configDigest = Digest(o.config);
  if (!o.compare.empty()) info.compareDigest = Digest(o.compare);
  info.profileDigest = Digest(o.profile);
  info.afterSession = o.afterSession;
  info.warnings = std::move(warnings);
  return info;
}

// Said when the cash features could never open with a configuration: the engine opens them only
// for a successful answer that has rules for its currency.
std::optional<std::string> NeverOpens(const std::string& path, const rules::RuleConfig& config) {
  if (config.Code() == 0 && config.Find("PayPal")) return std::nullopt;
  const std::string why = config.Code() != 0 ? "its answer's state code is " + std::to_string(config.Code())
                                             : "it has no rules for the currency PayPal";
  return path + ": the cash features never open with this configuration (" + why + "); the server answers " +
         config.AnswerText();
}

// Whether files can be made in `dir`, before any player is played. Folders made to find out are
// removed again: a run that fails later leaves nothing behind.
bool Writable(const std::string& dir, std::string& error) {
  // Climbs to the topmost folder that is still missing. For /x/a/b with only /x there, `made` ends
  // as /x/a, so removing it takes away both new folders and leaves /x.
  std::filesystem::path made = std::filesystem::absolute(dir);
  while (made.has_parent_path() && !std::filesystem::exists(made.parent_path())) made = made.parent_path();
  // Must be asked before the folders are created; afterwards the answer would be yes for a new
  // folder too, and it would stay behind.
  const bool existed = std::filesystem::exists(made);
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const std::filesystem::path probe = std::filesystem::path(dir) / ".pipmerge-sim-probe";
  // The temporary stream closes at the end of this statement, before the probe is removed.
  bool ok = static_cast<bool>(std::ofstream(probe) << "probe");
  std::filesystem::remove(probe, ec);
  if (!existed) std::filesystem::remove_all(made, ec);
  if (!ok) error = dir + ": cannot be written";
  return ok;
}

// Joins the shards of one run and reports them as if played in one go. It insists on one identity,
// no player twice and none absent, and writes nothing until all of that holds.
int Merge(const sim::SimOptions& o) {
  std::optional<sim::RunInfo> info;
  std::vector<sim::PlayerResult> results;
  std::set<std::pair<std::string, int>> seen;
  for (const auto& dir : o.mergeDirs) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("shard-", 0) != 0 || entry.path().extension() != ".jsonl") continue;
      std::ifstream in(entry.path());
      std::string line;
      const std::string file = entry.path().string();
      // Parsing without exceptions yields a discarded value for bad JSON, which is no object, so
      // an empty file and a garbled one both end in the check below.
      const auto header = std::getline(in, line) ? nlohmann::json::parse(line, nullptr, false) : nlohmann::json();
      if (!header.is_object() || !header.contains("run")) return Fail(file + ": not a shard file");
      sim::RunInfo run;
      try {
        run = sim::RunInfo::FromJson(header["run"]);
      } catch (const std::exception& e) {
        return Fail(file + ":1: not a run's description: " + e.what());
      }
      if (info && info->Identity() != run.Identity())
        return Fail(file + ": a shard of another run (the configurations, profile or settings differ)");
      if (!info) info = run;
      for (int number = 2; std::getline(in, line); ++number) {
        sim::PlayerResult player;
        try {
          player = sim::PlayerResult::FromJson(nlohmann::json::parse(line));
        } catch (const std::exception& e) {
          return Fail(file + ":" + std::to_string(number) + ": not a player's result: " + e.what());
        }
        // The tag belongs to the key because a comparison holds player 7 twice, once as "base" and
        // once as "other".
        if (!seen.insert({player.configTag, player.index}).second)
          return Fail(file + ": player " + std::to_string(player.index) + " is in two shards");
        results.push_back(player);
      }
    }
    // A folder that cannot be opened gives an empty loop, so its error shows only here.
    if (ec) return Fail(dir + ": " + ec.message());
  }
  if (!info) return Fail("no shard files (shard-*.jsonl) in the folders given");
  // A comparison plays each player under both configurations: 500 players make 1000 results.
  const size_t expected = static_cast<size_t>(info->players) * (info->compare.empty() ? 1 : 2);
  if (results.size() != expected)
    return Fail("the shards hold " + std::to_string(results.size()) + " of " + std::to_string(expected) + " players");
  const sim::Summary summary(*info, results);
  std::string error;
  if (!summary.Write(o.out, error)) return Fail(error);
  std::cout << summary.Table();
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  // Players' days are UTC days wherever the simulator runs: the game dates its days in local time.
  setenv("TZ", "UTC", 1);
  tzset();
  sim::SimOptions o;
  std::string error;
  if (!sim::SimOptions::Parse(argc, argv, o, error)) {
    std::cerr << "pipmerge-sim: " << error << "\n" << sim::SimOptions::Usage() << "\n";
    return 2;
  }
  if (o.merge) return Merge(o);
  sim::Profile profile;
  if (!o.profile.empty() && !sim::Profile::Load(o.profile, profile, error)) return Fail(error);
  std::vector<std::string> warnings;
  for (const auto& config : {o.config, o.compare}) {
    if (config.empty()) continue;
    const auto rules = rules::RuleConfig::Load(config, error);
    if (!rules) return Fail(config + ": " + error);
    if (auto warning = NeverOpens(config, *rules)) {
      std::cerr << "pipmerge-sim: warning: " << *warning << "\n";
      warnings.push_back(*warning);
    }
  }
  if (!Writable(o.out, error)) return Fail(error);
  const std::string workDir = sim::SimPlayer::MakeWorkDir();
  if (workDir.empty()) return Fail("cannot make a working folder");
  std::string keepDir;
  if (!o.keepData.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(o.keepData, ec);
    if (ec) return Fail(o.keepData + ": " + ec.message());
    keepDir = std::filesystem::absolute(o.keepData).string();
  }
  // The tasks below keep pointers into this vector, so nothing may be added to it once they are
  // built.
  std::vector<sim::PlayerSetup> setups;
  // Both setups share the profile, seed and lengths and differ only in configuration and tag,
  // which is what lets players be compared one to one.
  setups.push_back({std::filesystem::absolute(o.config).string(), "base", profile, o.hours, o.days, o.seed, workDir, keepDir,
                    o.afterSession});
  if (!o.compare.empty())
    setups.push_back(
        {std::filesystem::absolute(o.compare).string(), "other", profile, o.hours, o.days, o.seed, workDir, keepDir,
         o.afterSession});
  // Ownership goes by player index, so both configurations of a player land in the same shard.
  std::vector<sim::Task> tasks;
  for (int i = 0; i < o.players; ++i)
    if (o.Owns(i))
      for (const auto& setup : setups) tasks.push_back({&setup, i});
  // `hardware_concurrency` may return 0 when the count is unknown; at least one job is used then.
  const int jobs = o.jobs > 0 ? o.jobs : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  std::vector<sim::PlayerResult> results;
  const bool ran = sim::WorkerPool::Run(tasks, jobs, workDir, results, error);
  std::filesystem::remove_all(workDir);
  // Here `Fail` only prints; its 2 is dropped for the signal's status, such as 130 for an
  // interrupt (signal 2).
  if (!ran && sim::WorkerPool::StopSignal()) {
    Fail(error);
    return 128 + sim::WorkerPool::StopSignal();  // as a shell reports a program a signal ended
  }
  if (!ran) return Fail(error);
  // A figure the game's own counters do not bear out stops the run: nothing is written.
  int mismatches = 0;
  // The increment sits behind `&&`, so only players with a complaint are counted, and each is
  // printed before the run ends with 3.
  for (const auto& r : results)
    if (!r.reconciliation.empty() && ++mismatches)
      std::cerr << "pipmerge-sim: player " << r.index << " (" << r.configTag << " configuration, seed " << o.seed
                << "): " << r.reconciliation << "\n";
  if (mismatches) return 3;
  if (o.Sharded()) {
    // Needed again, since `Writable` removed any folders it had made.
    std::filesystem::create_directories(o.out);
    // Shard 2 of 4 becomes shard-2-of-4.jsonl; `Merge` finds files by this prefix and extension.
    const auto path = std::filesystem::path(o.out) /
                      ("shard-" + std::to_string(o.shardIndex) + "-of-" + std::to_string(o.shardCount) + ".jsonl");
    std::ofstream out(path, std::ios::trunc);
    // `dump` without an indent keeps each record on one line, as `Merge` reads the header and then
    // one player per line.
    out << nlohmann::ordered_json{{"run", InfoOf(o, profile, warnings).ToJson()}}.dump() << '\n';
    for (const auto& r : results) out << r.ToJson().dump() << '\n';
    if (!out) return Fail(path.string() + ": cannot be written");
    std::cout << "shard " << o.shardIndex << "/" << o.shardCount << ": " << results.size() << " players written to "
              << path.string() << "\n";
    return 0;
  }
  const sim::Summary summary(InfoOf(o, profile, warnings), results);
  if (!summary.Write(o.out, error)) return Fail(error);
  std::cout << summary.Table();
  return 0;
}
