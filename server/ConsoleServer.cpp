/*
 * Puts the operators' console behind an HTTP listener. Start insists on a store, loads the pages
 * through ConsoleEndpoints and then gives Listen a handler that turns each HttpRequest into a
 * ConsoleRequest. That handler shares ownership of the endpoints, so they live as long as it does.
 */
#include "server/ConsoleServer.h"

#include "server/ConsoleEndpoints.h"
#include "server/HttpListener.h"
#include "server/SystemClock.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace rules {

ConsoleServer::ConsoleServer(ConsoleServerOptions options)
    : ListeningServer("console", options.logger), options(std::move(options)) {}

bool ConsoleServer::Start() {
  if (!BeginStart()) return false;
  if (!options.database) {
    error = "no review store";
    return false;
  }
  const auto clock = options.clockMs ? options.clockMs : std::function<int64_t()>(SystemMs);
  std::shared_ptr<ConsoleEndpoints> console =
      ConsoleEndpoints::Create(options.database, options.dailyGiftCents, options.assetsDir, clock, error);
  if (!console) return false;

  HttpListenerOptions http;
  http.address = options.bind;
  http.port = options.port;
  http.threads = 1;  // a few operators, not a crowd
  http.workerThreads = std::max(1, options.threads);
  // Every page reads the store.
  http.blocking = [](const HttpRequest&) { return true; };
  const bool listening = Listen(std::move(http), [console](const HttpRequest& req) {
    const std::string* cookie = req.Header("Cookie");
    const std::string* proto = req.Header("X-Forwarded-Proto");
    // An absent header comes as null: the cookie is then "" and secure false. The comparison is
    // exact, so only the literal value "https" sets secure.
    return console->Handle({req.method, req.target, req.body, cookie ? *cookie : "", proto && *proto == "https"});
  });
  if (!listening) return false;
  Log().info("console on http://{}:{}", options.bind, Port());
  return true;
}

}  // namespace rules
