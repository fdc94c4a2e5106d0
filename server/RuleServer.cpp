#include "server/RuleServer.h"

#include "server/HttpListener.h"
#include "server/RuleEndpoints.h"
#include "server/RuleRoutes.h"
#include "server/SigningKey.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <chrono>

namespace rules {

namespace {

constexpr const char* HOST = "127.0.0.1";

int64_t SystemMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::shared_ptr<spdlog::logger> ConsoleLogger() {
  auto logger = std::make_shared<spdlog::logger>("rules", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
  logger->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [rules] [%l] %v");
  return logger;
}

}  // namespace

struct RuleServer::Impl {
  RuleServerOptions options;
  std::shared_ptr<spdlog::logger> log;
  std::unique_ptr<RuleEndpoints> endpoints;
  std::unique_ptr<RuleRoutes> routes;
  std::unique_ptr<HttpListener> http;
  std::string error;

  bool Prepare();
  void Release();
};

bool RuleServer::Impl::Prepare() {
  if (!SigningKey::IsUsable(options.signingKey)) {
    error = "no usable signing key (at least " + std::to_string(SigningKey::MIN_LENGTH) +
            " printable characters without blanks)";
    return false;
  }
  auto config = RuleConfig::Load(options.configPath, error);
  if (!config) return false;
  auto store = ReviewStore::Open(options.dbPath, error);
  if (!store) {
    error = options.dbPath + ": " + error;
    return false;
  }
  auto clock = options.clockMs ? options.clockMs : RuleEndpoints::Clock(SystemMs);
  endpoints = std::make_unique<RuleEndpoints>(std::move(*config), std::move(store), options.signingKey, clock);
  routes = std::make_unique<RuleRoutes>(*endpoints);
  return true;
}

void RuleServer::Impl::Release() {
  http.reset();
  routes.reset();
  endpoints.reset();
}

RuleServer::RuleServer(RuleServerOptions options) : impl(std::make_unique<Impl>()) {
  impl->options = std::move(options);
  impl->log = impl->options.logger ? impl->options.logger : ConsoleLogger();
}

RuleServer::~RuleServer() { Stop(); }

bool RuleServer::Start(int port) {
  if (Running()) {
    impl->error = "already running";
    return false;
  }
  impl->error.clear();
  if (!impl->Prepare()) {
    impl->log->error("cannot start: {}", impl->error);
    return false;
  }
  HttpListenerOptions http;
  http.address = HOST;
  http.port = port;
  http.threads = impl->options.threads;
  http.workerThreads = impl->options.reviewThreads;
  http.limits = impl->options.limits;
  http.clock = impl->options.deadlineClock;
  http.log = impl->log;
  http.refusal = RuleRoutes::Refusal;
  http.blocking = RuleRoutes::Blocking;
  impl->http = std::make_unique<HttpListener>(std::move(http), [routes = impl->routes.get()](const HttpRequest& request) {
    return routes->Answer(request);
  });
  if (!impl->http->Start()) {
    impl->error = impl->http->Error();
    impl->log->error("cannot start: {}", impl->error);
    impl->Release();
    return false;
  }
  impl->log->info("listening on {}:{}", HOST, impl->http->Port());
  return true;
}

void RuleServer::Stop() {
  if (!impl->http) return;
  impl->Release();
  impl->log->info("stopped");
}

bool RuleServer::Running() const { return impl->http && impl->http->Running(); }

int RuleServer::Port() const { return Running() ? impl->http->Port() : 0; }

const std::string& RuleServer::Error() const { return impl->error; }

}  // namespace rules
