#include "server/ConsoleServer.h"

#include "server/ConsoleEndpoints.h"
#include "server/HttpListener.h"
#include "server/RuleConfig.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <algorithm>

namespace rules {

namespace {

int64_t SystemMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The most a day of gifts can pay, per currency: the rules' "global_date_limit".
std::map<std::string, int64_t> DailyGiftLimits(const RuleConfig& config) {
  std::map<std::string, int64_t> limits;
  for (const RuleSet& set : config.RuleSets()) {
    for (const RulePop& pop : set.pops) {
      if (pop.name == "global_date_limit") limits[set.currency] = pop.param;
    }
  }
  return limits;
}

}  // namespace

struct ConsoleServer::Impl {
  ConsoleServerOptions options;
  std::shared_ptr<spdlog::logger> log;
  std::unique_ptr<ConsoleEndpoints> console;
  std::unique_ptr<HttpListener> http;
  std::string error;
};

ConsoleServer::ConsoleServer(ConsoleServerOptions options) : impl(std::make_unique<Impl>()) {
  impl->options = std::move(options);
  impl->log = impl->options.logger;
  if (!impl->log) {
    impl->log = std::make_shared<spdlog::logger>("console", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    impl->log->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [console] [%l] %v");
  }
}

ConsoleServer::~ConsoleServer() { Stop(); }

bool ConsoleServer::Start() {
  if (impl->http) {
    impl->error = "already running";
    return false;
  }
  const auto clock = impl->options.clockMs ? impl->options.clockMs : std::function<int64_t()>(SystemMs);
  auto config = RuleConfig::Load(impl->options.configPath, impl->error);
  if (!config) return false;
  auto database = ReviewDatabase::Open(impl->options.dbLocation, clock(), impl->error);
  if (!database) return false;
  impl->console = ConsoleEndpoints::Create(std::move(database), DailyGiftLimits(*config), impl->options.assetsDir, clock,
                                           impl->error);
  if (!impl->console) return false;

  HttpListenerOptions http;
  http.address = impl->options.bind;
  http.port = impl->options.port;
  http.threads = 1;  // a few operators, not a crowd
  http.workerThreads = std::max(1, impl->options.threads);
  http.log = impl->log;
  // Every page reads the store.
  http.blocking = [](const HttpRequest&) { return true; };
  impl->http = std::make_unique<HttpListener>(std::move(http), [console = impl->console.get()](const HttpRequest& req) {
    const std::string* cookie = req.Header("Cookie");
    const std::string* proto = req.Header("X-Forwarded-Proto");
    const ConsoleAnswer answer =
        console->Handle({req.method, req.target, req.body, cookie ? *cookie : "", proto && *proto == "https"});
    HttpResponse response;
    response.status = answer.status;
    response.contentType = answer.contentType;
    response.headers = answer.headers;
    response.body = answer.body;
    response.note = answer.note;
    return response;
  });
  if (!impl->http->Start()) {
    impl->error = impl->http->Error();
    impl->http.reset();
    impl->console.reset();
    return false;
  }
  impl->log->info("console on http://{}:{}", impl->options.bind, impl->http->Port());
  return true;
}

void ConsoleServer::Stop() {
  if (!impl->http) return;
  impl->http->Stop();
  impl->http.reset();
  impl->console.reset();
}

int ConsoleServer::Port() const { return impl->http ? impl->http->Port() : 0; }

const std::string& ConsoleServer::Error() const { return impl->error; }

}  // namespace rules
