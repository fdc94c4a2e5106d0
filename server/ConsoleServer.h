#pragma once
// The operators' console on a port of its own (127.0.0.1 unless told otherwise), over the rule
// server's own store: ConsoleEndpoints behind an HTTP listener, one log line per request.
//
//   rules::ConsoleServer console({.bind = "127.0.0.1", .port = 8081, .database = server.Database(),
//                                 .dailyGiftCents = server.DailyGiftLimits(), .assetsDir = ".../server/console"});
//   if (!console.Start()) log(console.Error());
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "server/ListeningServer.h"

namespace rules {

class ReviewDatabase;

struct ConsoleServerOptions {
  std::string bind = "127.0.0.1";
  int port = 0;                 // 0: a free port, then read Port()
  // The rule server's store: a connection of the console's own to it, or the server's own,
  // taken in turns (ReviewDatabase).
  std::shared_ptr<ReviewDatabase> database;
  std::map<std::string, int64_t> dailyGiftCents;  // the rules' limits, that the flags compare against
  std::string assetsDir;        // server/console
  std::shared_ptr<spdlog::logger> logger;  // null: "console" on stderr
  std::function<int64_t()> clockMs;        // null: the system clock
  int threads = 8;
};

class ConsoleServer : public ListeningServer {
 public:
  explicit ConsoleServer(ConsoleServerOptions options);

  // Reads the console's pages and listens; false, with Error() telling why, when there is no
  // store, any of it fails or it already runs.
  bool Start();

 private:
  ConsoleServerOptions options;
};

}  // namespace rules
