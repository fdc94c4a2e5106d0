#pragma once
// The game's settings: "settings.json" in the data directory, overridden by command-line flags
// of the same names (`--ruleServer http://127.0.0.1:8080`). Secrets are never logged.
#include <string>
#include <vector>

struct Settings {
  std::string ruleServer = "embedded";  // base address, or "embedded": the built-in stand-in
  std::string signingKey;               // empty: the per-data-directory key in embedded mode
  std::string coreConfigUrl;
  std::string ruleConfig;               // the rules the embedded server serves; empty: the shipped default
  bool fxDebug = false;
  std::string mediaSource;              // attribution media source; empty: organic
  int minLoadingTime = 5;
  float waitTimeAfterLoadingFinished = 1;
  float windowScale = 0.5f;             // window size as a share of 1080 × 1920
  float advertSeconds = 5;              // length of the local SDK's rewarded video
  float advertLoadSeconds = 1;          // how long the local SDK takes to load an advert
  std::string cipherSalt;               // the file cipher's salt: 16 upper-case hex digits
  std::string cipherPassphrase;         // the string cipher's key material: 8 ASCII letters

  static Settings& Current();
  // Reads settings.json from `dataDir` (a missing file keeps the defaults), then applies the
  // flags. Unknown flags and bad values are reported in `errors` and leave the value unchanged.
  void Load(const std::string& dataDir, const std::vector<std::pair<std::string, std::string>>& flags,
            std::vector<std::string>& errors);
  // The settings as a log line, with secrets masked.
  std::string Describe() const;
};
