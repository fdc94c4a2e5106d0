/*
 * Builds the rule service and ties its lifetime to the listener. Start has Prepare check the key,
 * load the configuration and open the store, then hands the listener a handler that owns the
 * result. The server itself keeps only a weak pointer, through which the console getters reach the
 * shared state while the handler lives.
 */
#include "server/RuleServer.h"

#include "server/HttpListener.h"
#include "server/RuleEndpoints.h"
#include "server/RuleRoutes.h"
#include "server/SigningKey.h"
#include "server/SystemClock.h"

#include <spdlog/spdlog.h>

namespace rules {

namespace {
constexpr const char* HOST = "127.0.0.1";
}  // namespace

// What the handler answers with (the routes refer to the endpoints), and what a console shares.
struct RuleServer::Served {
  std::unique_ptr<RuleEndpoints> endpoints;
  // Declared after the endpoints it refers to, so it is destroyed before them.
  std::unique_ptr<RuleRoutes> routes;
  std::shared_ptr<ReviewDatabase> database;
  std::map<std::string, int64_t> dailyGiftLimits;
};

RuleServer::RuleServer(RuleServerOptions options) : ListeningServer("rules", options.logger), options(std::move(options)) {}

std::shared_ptr<RuleServer::Served> RuleServer::Prepare() {
  // Checked first, so an unusable key fails before the configuration is read or a database opened.
  if (!SigningKey::IsUsable(options.signingKey)) {
    error = SigningKey::Unusable();
    return nullptr;
  }
  auto config = RuleConfig::Load(options.configPath, error);
  if (!config) return nullptr;
  auto store = ReviewStore::Open(options.dbPath, error);
  if (!store) {
    error = options.dbPath + ": " + error;
    return nullptr;
  }
  auto clock = options.clockMs ? options.clockMs : RuleEndpoints::Clock(SystemMs);
  auto served = std::make_shared<Served>();
  // The database and the limits must be taken here: the call that builds the endpoints moves both
  // the store and the configuration away.
  served->database = store->Database();
  served->dailyGiftLimits = config->DailyGiftLimits();
  served->endpoints = std::make_unique<RuleEndpoints>(std::move(*config), std::move(store), options.signingKey, clock);
  served->routes = std::make_unique<RuleRoutes>(*served->endpoints);
  return served;
}

bool RuleServer::Start(int port) {
  if (!BeginStart()) return false;
  HttpListenerOptions http;
  http.address = HOST;
  http.port = port;
  http.socket = options.socket;
  http.threads = options.threads;
  http.workerThreads = options.reviewThreads;
  http.limits = options.limits;
  http.clock = options.deadlineClock;
  http.refusal = RuleRoutes::Refusal;
  http.blocking = RuleRoutes::Blocking;
  auto served = Prepare();
  // The lambda's copy of the pointer is what keeps everything alive once Start returns. When
  // Prepare fails, Listen is not called and the error Prepare left is the one logged.
  if (!served || !Listen(std::move(http), [served](const HttpRequest& request) { return served->routes->Answer(request); })) {
    Log().error("cannot start: {}", error);
    return false;
  }
  running = served;
  // Port() rather than the argument, which may be 0 for a port the system picks.
  Log().info("listening on {}:{}", HOST, Port());
  return true;
}

std::shared_ptr<ReviewDatabase> RuleServer::Database() const {
  // Locked once and held, so the state cannot be freed between the check and the read.
  const auto shared = running.lock();
  return shared ? shared->database : nullptr;
}

std::map<std::string, int64_t> RuleServer::DailyGiftLimits() const {
  const auto shared = running.lock();
  return shared ? shared->dailyGiftLimits : std::map<std::string, int64_t>{};
}

}  // namespace rules
