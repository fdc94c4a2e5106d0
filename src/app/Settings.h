#pragma once
// The game's settings: "settings.json" in the data directory, overridden by command-line flags
// of the same names (`--ruleServer http://127.0.0.1:8080`). The signing key is a secret and the
// process list is public, so it comes from the file or from PIPMERGE_SIGNING_KEY, never from a
// flag. Secrets are never logged.
#include <string>
#include <vector>

#include "services/LocalPublisherSdk.h"

struct Settings {
  std::string ruleServer = "embedded";  // base address, or "embedded": the built-in stand-in
  std::string signingKey;               // empty: the per-data-directory key in embedded mode
  std::string caFile;                   // PEM certificates trusted for an https rule server besides the system's
  std::string coreConfigUrl;
  std::string ruleConfig;               // the rules the embedded server serves; empty: the shipped default
  bool fxDebug = false;
  std::string mediaSource;              // attribution media source; empty: organic
  int minLoadingTime = 5;
  float waitTimeAfterLoadingFinished = 1;
  float windowScale = 0.5f;             // window size as a share of 1080 × 1920
  float advertSeconds = LocalAdvertSettings::DEFAULT_ADVERT_SECONDS;   // the local SDK's rewarded video
  float advertLoadSeconds = LocalAdvertSettings::DEFAULT_LOAD_SECONDS;  // how long it takes to load one
  std::string cipherSalt;               // the file cipher's salt: 16 upper-case hex digits
  std::string cipherPassphrase;         // the string cipher's key material: 8 ASCII letters

  static constexpr const char* SIGNING_KEY_VARIABLE = "PIPMERGE_SIGNING_KEY";

  static Settings& Current();
  // Whether `name` is a setting, and every setting's name, comma-separated (for the usage line).
  static bool Known(const std::string& name);
  static std::string Names();
  // Why a setting is not taken as a command-line flag ("" when it is).
  static std::string FlagRefusal(const std::string& name);
  // Reads settings.json from `dataDir` (a missing file keeps the defaults), then the signing key
  // from PIPMERGE_SIGNING_KEY when that is set, then applies the flags. Unknown or refused flags
  // and bad values are reported in `errors` and leave the value unchanged.
  void Load(const std::string& dataDir, const std::vector<std::pair<std::string, std::string>>& flags,
            std::vector<std::string>& errors);
  // The settings as a log line, with secrets masked.
  std::string Describe() const;
};
