/*
 * Turns named text values into typed settings. One table maps each name to a setter that parses
 * and checks its value; Known, Names and Load all go through it, so a new entry there is accepted
 * by the file and the command line at once. Load layers its sources so that a later one wins, and
 * it collects errors instead of stopping at the first. The result lives in the object the caller
 * loads, normally the shared one from Current.
 */
#include "app/Settings.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cstdlib>
#include <functional>
#include <map>

#include "engine/core/NumberText.h"
#include "engine/platform/Files.h"
#include "persistence/EncryptionHelper.h"

namespace {
using Setter = std::function<bool(Settings&, const std::string&)>;

// The length must match exactly, so an empty value is refused as well.
bool AllOf(const std::string& v, size_t length, int (*accepts)(int)) {
  if (v.size() != length) return false;
  // Unsigned, because the <cctype> tests are undefined for negative values, which a plain char can
  // hold for non-ASCII bytes.
  for (unsigned char c : v)
    if (!accepts(c)) return false;
  return true;
}
int IsUpperHex(int c) { return std::isdigit(c) || (c >= 'A' && c <= 'F'); }

bool ParseBool(const std::string& v, bool& out) {
  if (v == "true" || v == "1") return out = true, true;
  // The comma yields true for "parsed"; returning the assignment alone would report a valid
  // "false" as a bad value.
  if (v == "false" || v == "0") return out = false, true;
  return false;
}

// Leaves `out` untouched when the text is no number of type T.
template <class T>
bool ParseNumber(const std::string& v, T& out) {
  auto value = engine::NumberFromText<T>(v);
  if (value) out = *value;
  return value.has_value();
}

// A length of time: 0 to an hour.
bool ParseSeconds(const std::string& v, float& out) {
  float f = 0;
  // Written as a negated range so that a NaN, which fails both comparisons, is refused too.
  if (!ParseNumber(v, f) || !(f >= 0 && f <= 3600)) return false;
  out = f;
  return true;
}

// Built on the first call and sorted by name. A setter may write its field before it returns
// false, as ruleServer does with an empty value, so it must be run on a copy.
const std::map<std::string, Setter>& Setters() {
  static const std::map<std::string, Setter> setters = {
      {"ruleServer", [](Settings& s, const std::string& v) { s.ruleServer = v; return !v.empty(); }},
      {"ruleConfig", [](Settings& s, const std::string& v) { s.ruleConfig = v; return true; }},
      {"signingKey", [](Settings& s, const std::string& v) { s.signingKey = v; return true; }},
      {"caFile", [](Settings& s, const std::string& v) { s.caFile = v; return true; }},
      {"coreConfigUrl", [](Settings& s, const std::string& v) { s.coreConfigUrl = v; return true; }},
      {"fxDebug", [](Settings& s, const std::string& v) { return ParseBool(v, s.fxDebug); }},
      {"mediaSource", [](Settings& s, const std::string& v) { s.mediaSource = v; return true; }},
      {"minLoadingTime", [](Settings& s, const std::string& v) { return ParseNumber(v, s.minLoadingTime); }},
      {"waitTimeAfterLoadingFinished",
       [](Settings& s, const std::string& v) { return ParseNumber(v, s.waitTimeAfterLoadingFinished); }},
      {"cipherSalt",
       [](Settings& s, const std::string& v) { return AllOf(v, 16, IsUpperHex) && (s.cipherSalt = v, true); }},
      {"cipherPassphrase",
       [](Settings& s, const std::string& v) { return AllOf(v, 8, std::isalpha) && (s.cipherPassphrase = v, true); }},
      {"advertSeconds", [](Settings& s, const std::string& v) { return ParseSeconds(v, s.advertSeconds); }},
      {"advertLoadSeconds", [](Settings& s, const std::string& v) { return ParseSeconds(v, s.advertLoadSeconds); }},
      {"windowScale",
       [](Settings& s, const std::string& v) {
         float f = 0;
         if (!ParseNumber(v, f) || f <= 0.05f || f > 4) return false;
         s.windowScale = f;
         return true;
       }},
  };
  return setters;
}

// Gives a JSON value the form a flag would have, so one setter serves both: 2 and "2" both become
// the text 2. Strings are taken out directly because dump() would keep their quotes.
std::string JsonValueText(const nlohmann::json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
  return v.dump();
}
}  // namespace

Settings& Settings::Current() {
  static Settings settings;
  return settings;
}

bool Settings::Known(const std::string& name) { return Setters().contains(name); }

std::string Settings::Names() {
  std::string names;
  // The map's order makes the list alphabetical: it begins "advertLoadSeconds, advertSeconds,
  // caFile".
  for (const auto& [name, setter] : Setters()) names += (names.empty() ? "" : ", ") + name;
  return names;
}

// The signing key stays in the setter table, so settings.json can still give it; only Load's pass
// over the flags asks here.
std::string Settings::FlagRefusal(const std::string& name) {
  if (name != "signingKey") return "";
  return std::string("--signingKey is refused: every user of this machine can read the command line. Put the key "
                     "in settings.json in the data directory as \"signingKey\", or in the environment variable ") +
         SIGNING_KEY_VARIABLE;
}

// Works on top of the values the object already holds; nothing is reset to its default first.
void Settings::Load(const std::string& dataDir, const std::vector<std::pair<std::string, std::string>>& flags,
                    std::vector<std::string>& errors) {
  auto apply = [&](const std::string& name, const std::string& value, const char* from) {
    auto it = Setters().find(name);
    if (it == Setters().end()) {
      errors.push_back(std::string("unknown setting \"") + name + "\" in " + from);
      return;
    }
    // The setter works on a copy that replaces the settings only on success, so a refused value
    // changes nothing. The error names the setting but not the value, which could be a secret.
    Settings copy = *this;
    if (it->second(copy, value))
      *this = copy;
    else
      errors.push_back(std::string("bad value for setting \"") + name + "\" in " + from);
  };
  if (auto text = engine::Files::Read(dataDir + "/settings.json")) {
    // With exceptions turned off, malformed text comes back as a discarded value instead of
    // throwing.
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object())
      errors.push_back("settings.json is not a JSON object; using the defaults");
    else
      for (auto& [name, value] : doc.items()) apply(name, JsonValueText(value), "settings.json");
  }
  // After the file, so the environment's key replaces the file's; a variable that is set but empty
  // counts as absent.
  if (const char* key = std::getenv(SIGNING_KEY_VARIABLE); key && *key) signingKey = key;
  // Flags apply in order and the last good value wins: advertSeconds 2 followed by 9000 keeps 2,
  // as 9000 is over the limit of 3600. The browser start relies on this by appending the page's
  // origin as the last ruleServer.
  for (auto& [name, value] : flags) {
    if (const std::string refusal = FlagRefusal(name); !refusal.empty()) {
      errors.push_back(refusal);
      continue;
    }
    apply(name, value, "the command line");
  }
}

// The key, salt and passphrase show only whether they are set; a new secret needs the same
// masking, since this text goes to the log.
std::string Settings::Describe() const {
  return "settings: ruleServer=" + ruleServer + " signingKey=" + (signingKey.empty() ? "(per data directory)" : "(set)") +
         " caFile=" + (caFile.empty() ? "(none)" : caFile) +
         " coreConfigUrl=" + (coreConfigUrl.empty() ? "(none)" : coreConfigUrl) + " fxDebug=" + (fxDebug ? "true" : "false") +
         " mediaSource=" + (mediaSource.empty() ? "(organic)" : mediaSource) +
         " minLoadingTime=" + std::to_string(minLoadingTime) +
         " waitTimeAfterLoadingFinished=" + std::to_string(waitTimeAfterLoadingFinished) +
         " windowScale=" + std::to_string(windowScale) + " advertSeconds=" + std::to_string(advertSeconds) +
         " advertLoadSeconds=" + std::to_string(advertLoadSeconds) +
         " cipherSalt=" + (cipherSalt.empty() ? "(default)" : "(set)") +
         " cipherPassphrase=" + (cipherPassphrase.empty() ? "(default)" : "(set)");
}
