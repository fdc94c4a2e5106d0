#pragma once
// The operators' console on a port of its own (127.0.0.1 unless told otherwise), over the same
// store as the rule server: ConsoleEndpoints behind an HTTP listener, one log line per request.
//
//   rules::ConsoleServer console({.bind = "127.0.0.1", .port = 8081, .dbLocation = "rules.db",
//                                 .configPath = ".../default.json", .assetsDir = ".../server/console"});
//   if (!console.Start()) log(console.Error());
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "server/ListeningServer.h"

namespace rules {

struct ConsoleServerOptions {
  std::string bind = "127.0.0.1";
  int port = 0;                 // 0: a free port, then read Port()
  std::string dbLocation;       // as for the rule server's --db
  std::string configPath;       // the rules, for the daily gift limits the flags compare against
  std::string assetsDir;        // server/console
  std::shared_ptr<spdlog::logger> logger;  // null: "console" on stderr
  std::function<int64_t()> clockMs;        // null: the system clock
  int threads = 8;
};

class ConsoleServer : public ListeningServer {
 public:
  explicit ConsoleServer(ConsoleServerOptions options);

  // Loads the rules, opens the store and listens; false, with Error() telling why, when any of
  // it fails or it already runs.
  bool Start();

 private:
  ConsoleServerOptions options;
};

}  // namespace rules
