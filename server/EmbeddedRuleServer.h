#pragma once
// The rule server as the game runs it inside itself: on a free loopback port, its reviews in the
// game's data directory, signing with the `signingKey` setting or, when that is empty, with the
// data directory's own random key, which the game then signs its requests with.
//
//   rules::EmbeddedRuleServer rules;
//   if (rules.Start({.dataDir = dir, .configPath = assets + "/rules/default.json", .signingKey = setting}))
//     use rules.BaseUrl() and rules.Key();
//   else log(rules.Error());
#include "server/RuleServer.h"

#include <memory>
#include <string>

namespace rules {

struct EmbeddedRuleServerOptions {
  std::string dataDir;
  std::string configPath;
  std::string signingKey;                  // the setting; "" for the data directory's own key
  std::shared_ptr<spdlog::logger> logger;  // null: "rules" on stderr
  std::function<int64_t()> clockMs;        // Unix time in ms; null: the system clock
  std::function<std::chrono::steady_clock::time_point()> deadlineClock;  // see RuleServerOptions
};

class EmbeddedRuleServer {
 public:
  static constexpr const char* DB_FILE = "rules.db";
  static constexpr int THREADS = 1;         // one player: a connection or two at a time
  static constexpr int REVIEW_THREADS = 1;  // and one cash-out review at a time

  ~EmbeddedRuleServer();  // stops
  // False, with Error() telling why, when the key, the configuration, the database or the port
  // cannot be had, or it already runs.
  bool Start(const EmbeddedRuleServerOptions& options);
  void Stop();
  bool Running() const;
  int Port() const;             // 0 when not running
  std::string BaseUrl() const;  // "http://127.0.0.1:PORT"; "" when not running
  const std::string& Key() const;  // the key requests must be signed with; "" when not running
  const std::string& Error() const { return error; }

 private:
  std::unique_ptr<RuleServer> server;
  std::string key;
  std::string error;
};

}  // namespace rules
