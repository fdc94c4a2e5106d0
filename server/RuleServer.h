#pragma once
// The rule server stand-in: answers the game's rule, cash-out review and server time requests
// over HTTP on 127.0.0.1. It runs on threads of its own and shares nothing with its host but
// the socket, so the game can embed it and talk to it like to any remote server.
//
//   rules::RuleServer server({.configPath = ".../assets/rules/default.json",
//                             .dbPath = dataDir + "/rules.db", .signingKey = key});
//   if (!server.Start(0)) log(server.Error());
//   base address: "http://127.0.0.1:" + std::to_string(server.Port())
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "server/HttpLimits.h"
#include "server/ListeningServer.h"

namespace rules {

class ReviewDatabase;

struct RuleServerOptions {
  std::string configPath;           // the rule configuration document
  std::string dbPath = ":memory:";  // SQLite file for accepted reviews
  std::string signingKey;           // required; see SigningKey::IsUsable
  std::shared_ptr<spdlog::logger> logger;  // one line per request; null: "rules" on stderr
  int socket = -1;                  // bound and listening on 127.0.0.1, served on in place of Start's port
  int threads = 0;                  // network threads, one event loop each; 0: one per core
  int reviewThreads = 8;            // threads that store reviews, so a slow disk holds up no connection
  HttpLimits limits;                // connections, sizes and deadlines
  std::function<int64_t()> clockMs;  // Unix time in ms; null: the system clock
  // What the connection deadlines of `limits` are kept by; null: the steady clock. Tests hold
  // it still, so that no deadline passes however slowly the machine runs.
  std::function<std::chrono::steady_clock::time_point()> deadlineClock;
};

// Stop() stops at once; reviews being stored are stored.
class RuleServer : public ListeningServer {
 public:
  static constexpr size_t MAX_BODY = HttpLimits{}.maxBodyBytes;  // unless `limits` says otherwise

  explicit RuleServer(RuleServerOptions options);

  // Loads the configuration, opens the database and listens on 127.0.0.1:port (0: a free port
  // the system picks). False, with Error() telling why, when any of it fails or it already runs.
  bool Start(int port = 0);

  // While it runs: the store it opened and its rules' daily gift limits, for an operators'
  // console beside it to share; null and empty when it does not run.
  std::shared_ptr<ReviewDatabase> Database() const;
  std::map<std::string, int64_t> DailyGiftLimits() const;

 private:
  struct Served;
  std::shared_ptr<Served> Prepare();

  RuleServerOptions options;
  std::weak_ptr<Served> running;  // the handler holds it, so that Stop frees it
};

}  // namespace rules
