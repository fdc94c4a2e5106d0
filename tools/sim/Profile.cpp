/*
 * Reads a player profile from a JSON file and checks it before handing it over. Load refuses
 * unknown keys, then takes the numbers through one table of keys, targets and ranges, then the
 * name, and last compares the two hours. The first problem ends the load with a message that
 * starts with the path.
 */
#include "Profile.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace sim {

bool Profile::Load(const std::string& path, Profile& out, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": cannot be read";
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions turned off, bad JSON comes back as a discarded value, tested next.
  const auto doc = nlohmann::json::parse(text.str(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    error = path + ": not a JSON object";
    return false;
  }
  // Filled apart from `out`, which therefore stays unchanged when loading fails.
  Profile p;
  struct Field {
    const char* key;
    double* value;
    double low, high;
  };
  const Field fields[] = {
      {"skill", &p.skill, 0, 1},          {"errorRate", &p.errorRate, 0, 1},
      {"thinkSeconds", &p.thinkSeconds, 0, 600}, {"collectGift", &p.collectGift, 0, 1},
      {"watchToEnd", &p.watchToEnd, 0, 1}, {"watchActivation", &p.watchActivation, 0, 1},
      {"exchangeGems", &p.exchangeGems, 0, 1}, {"redeemOffer", &p.redeemOffer, 0, 1},
      {"sessionMinutes", &p.sessionMinutes, 0.5, 24 * 60}, {"breakMinutes", &p.breakMinutes, 0, 30 * 24 * 60},
      {"sessionsPerDay", &p.sessionsPerDay, 1, 48},       {"firstHour", &p.firstHour, 0, 24},
      {"lastHour", &p.lastHour, 0, 24},                   {"ecpmRewarded", &p.ecpmRewarded, 0, 1000},
      {"ecpmInterstitial", &p.ecpmInterstitial, 0, 1000}, {"ecpmBanner", &p.ecpmBanner, 0, 1000},
  };
  // Refusing unknown keys keeps a misspelt setting from silently leaving its default in place.
  for (const auto& [key, value] : doc.items()) {
    bool known = key == "name";
    for (const Field& f : fields) known = known || key == f.key;
    if (!known) {
      error = path + ": unknown key \"" + key + "\"";
      return false;
    }
  }
  for (const Field& f : fields) {
    // An absent key keeps the Profile's default. Both ends of a range are allowed.
    if (!doc.contains(f.key)) continue;
    const auto& v = doc[f.key];
    if (!v.is_number() || v.get<double>() < f.low || v.get<double>() > f.high) {
      std::ostringstream why;
      why << path << ": \"" << f.key << "\" must be a number from " << f.low << " to " << f.high;
      error = why.str();
      return false;
    }
    *f.value = v.get<double>();
  }
  if (doc.contains("name")) {
    if (!doc["name"].is_string()) {
      error = path + ": \"name\" must be a string";
      return false;
    }
    p.name = doc["name"].get<std::string>();
  }
  // Compared after all fields are in, since either hour may be a default; equal hours pass.
  if (p.lastHour < p.firstHour) {
    error = path + ": \"lastHour\" must not come before \"firstHour\"";
    return false;
  }
  out = p;
  return true;
}

}  // namespace sim
