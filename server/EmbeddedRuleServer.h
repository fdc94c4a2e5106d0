#pragma once
// The rule server as the game runs it inside itself: on a free loopback port, its reviews in the
// game's data directory, signing with the `signingKey` setting or, when that is empty, with the
// data directory's own random key, which the game then signs its requests with.
//
// Start tells the port and the key at once and does the slow part of starting (a new key flushed
// to disk, the configuration read, the store opened or made) on a thread of its own, so that the
// game's first frame does not wait for the disk. Requests sent meanwhile wait in the port's queue
// and are answered once the server is up; should the start fail, the port closes and they fail.
//
//   rules::EmbeddedRuleServer rules;
//   if (rules.Start({.dataDir = dir, .configPath = assets + "/rules/default.json", .signingKey = setting}))
//     use rules.BaseUrl() and rules.Key();
//   else log(rules.Error());
#include "server/RuleServer.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace rules {

struct EmbeddedRuleServerOptions {
  std::string dataDir;
  std::string configPath;
  std::string signingKey;                  // the setting; "" for the data directory's own key
  std::shared_ptr<spdlog::logger> logger;  // null: "rules" on stderr
  std::function<int64_t()> clockMs;        // Unix time in ms; null: the system clock
  std::function<std::chrono::steady_clock::time_point()> deadlineClock;  // see RuleServerOptions
  // Told why, on the starting thread, when the start fails after Start has returned; may be null.
  std::function<void(const std::string&)> failed;
};

class EmbeddedRuleServer {
 public:
  static constexpr const char* DB_FILE = "rules.db";
  static constexpr int THREADS = 1;         // one player: a connection or two at a time
  static constexpr int REVIEW_THREADS = 1;  // and one cash-out review at a time

  ~EmbeddedRuleServer();  // stops
  // False, with Error() telling why, when the key, the data directory or the port cannot be had,
  // or it already runs; the rest of the start goes on behind it (see Ready).
  bool Start(const EmbeddedRuleServerOptions& options);
  // Waits for the rest of the start: true once the server answers; false, with Error() telling
  // why, when the new key could not be kept, the configuration or the store could not be had.
  bool Ready();
  void Stop();  // waits for the start first
  bool Running() const;  // from Start until Stop, unless the start failed
  int Port() const;             // 0 when not running
  std::string BaseUrl() const;  // "http://127.0.0.1:PORT"; "" when not running
  const std::string& Key() const;  // the key requests must be signed with; "" when not running
  const std::string& Error() const { return error; }  // from the starting thread: read after Ready

 private:
  void Finish(EmbeddedRuleServerOptions options, RuleServerOptions serverOptions, bool keepKey);

  std::unique_ptr<RuleServer> server;
  std::thread starting;
  std::atomic<bool> failed{false};
  int socket = -1;  // held from Start to Stop: the port is the server's all along
  int port = 0;
  std::string key;
  std::string error;
};

}  // namespace rules
