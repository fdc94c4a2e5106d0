/*
 * Turns the command line into a SimOptions. Parse first looks for a leading "merge", then walks
 * the remaining words and hands each flag's value to a setter that converts, stores and checks it
 * in one step. Defaults that depend on several flags, and the demands of the two modes, wait until
 * all the words are read. The first bad word ends the parse with `error` set, and values stored
 * before it stay in the options.
 */
#include "SimOptions.h"

#include <cmath>
#include <map>
#include <functional>

#include "engine/core/NumberText.h"

namespace sim {

namespace {
// A text that is no T leaves `out` as it was, so the default survives. One that converts is stored
// before the caller's range check, even if that check then refuses it.
template <class T>
bool Number(const std::string& text, T& out) {
  auto value = engine::NumberFromText<T>(text);
  if (value) out = *value;
  return value.has_value();
}
// Dollars per 1,000 impressions.
bool EcpmValue(const std::string& text, double& out) { return Number(text, out) && std::isfinite(out) && out >= 0 && out <= 1000; }
}  // namespace

const char* SimOptions::Usage() {
  return "usage: pipmerge-sim --config FILE [--players N] [--hours H] [--days D] [--profile FILE] [--seed S] [--jobs J]\n"
         "                    [--out DIR] [--compare OTHER.json] [--shard I/N] [--keep-data DIR]\n"
         "                    [--ecpm-rewarded USD] [--ecpm-interstitial USD] [--ecpm-banner USD]\n"
         "                    [--after-session CMD]\n"
         "       pipmerge-sim merge DIR... [--out DIR]";
}

bool SimOptions::Parse(int argc, char** argv, SimOptions& o, std::string& error) {
  std::vector<std::string> args(argv + 1, argv + argc);
  size_t i = 0;
  if (!args.empty() && args[0] == "merge") {
    o.merge = true;
    o.out = ".";
    i = 1;
  }
  using Setter = std::function<bool(const std::string&)>;
  // The string setters use the comma operator: they assign, then return whether the value was
  // non-empty. The setters refer to the caller's `o`, so the map must not outlive this call. A
  // flag given twice keeps its last value.
  const std::map<std::string, Setter> flags = {
      {"--config", [&](const std::string& v) { return o.config = v, !v.empty(); }},
      {"--compare", [&](const std::string& v) { return o.compare = v, !v.empty(); }},
      {"--profile", [&](const std::string& v) { return o.profile = v, !v.empty(); }},
      {"--out", [&](const std::string& v) { return o.out = v, !v.empty(); }},
      {"--keep-data", [&](const std::string& v) { return o.keepData = v, !v.empty(); }},
      {"--after-session", [&](const std::string& v) { return o.afterSession = v, !v.empty(); }},
      {"--ecpm-rewarded", [&](const std::string& v) { return EcpmValue(v, o.ecpmRewarded); }},
      {"--ecpm-interstitial", [&](const std::string& v) { return EcpmValue(v, o.ecpmInterstitial); }},
      {"--ecpm-banner", [&](const std::string& v) { return EcpmValue(v, o.ecpmBanner); }},
      {"--players", [&](const std::string& v) { return Number(v, o.players) && o.players > 0 && o.players <= 10'000'000; }},
      {"--hours", [&](const std::string& v) { return Number(v, o.hours) && std::isfinite(o.hours) && o.hours > 0 && o.hours <= 10'000; }},
      {"--days", [&](const std::string& v) { return Number(v, o.days) && std::isfinite(o.days) && o.days > 0 && o.days <= 10'000; }},
      {"--seed", [&](const std::string& v) { return Number(v, o.seed); }},
      {"--jobs", [&](const std::string& v) { return Number(v, o.jobs) && o.jobs > 0 && o.jobs <= 1024; }},
      {"--shard",
       [&](const std::string& v) {
         // "2/4" gives index 2 of 4, and Owns then picks players 1, 5, 9 and so on. An index of 0
         // or 5 is refused here.
         const auto slash = v.find('/');
         return slash != std::string::npos && Number(v.substr(0, slash), o.shardIndex) &&
                Number(v.substr(slash + 1), o.shardCount) && o.shardCount > 0 && o.shardIndex >= 1 &&
                o.shardIndex <= o.shardCount;
       }},
  };
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto flag = flags.find(a);
    if (flag == flags.end()) {
      // Only merge takes bare words, as folders; a misspelt flag still falls through to the error.
      if (o.merge && a.rfind("--", 0) != 0) {
        o.mergeDirs.push_back(a);
        continue;
      }
      error = "unknown argument \"" + a + "\"";
      return false;
    }
    if (i + 1 >= args.size()) {
      error = a + " needs a value";
      return false;
    }
    // Moves past the value too, so a value that looks like a flag is not read as one.
    if (!flag->second(args[++i])) {
      error = "bad value \"" + args[i] + "\" for " + a;
      return false;
    }
  }
  // The setters refuse 0, so 0 here means that neither flag was given.
  if (o.hours == 0 && o.days == 0) o.hours = 2;
  if (o.merge && o.mergeDirs.empty()) error = "merge needs at least one folder of shards";
  if (!o.merge && o.config.empty()) error = "--config FILE is required";
  // `error` must come in empty, since it alone decides the result.
  return error.empty();
}

}  // namespace sim
