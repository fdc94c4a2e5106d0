#include "server/ConsoleServer.h"

#include "server/ConsoleEndpoints.h"
#include "server/RuleConfig.h"

#include <httplib.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <chrono>
#include <thread>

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
  std::unique_ptr<httplib::Server> http;
  std::thread thread;
  std::atomic<bool> ended{false};
  int port = 0;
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

  impl->http = std::make_unique<httplib::Server>();
  impl->http->new_task_queue = [n = std::max(1, impl->options.threads)] { return new httplib::ThreadPool(static_cast<size_t>(n)); };
  impl->http->set_payload_max_length(64 * 1024);
  impl->http->set_tcp_nodelay(true);
  const auto serve = [impl = impl.get()](const httplib::Request& req, httplib::Response& res) {
    ConsoleRequest request{req.method, req.target, req.body, req.get_header_value("Cookie"),
                           req.get_header_value("X-Forwarded-Proto") == "https"};
    const ConsoleAnswer answer = impl->console->Handle(request);
    res.status = answer.status;
    for (const auto& [name, value] : answer.headers) res.set_header(name, value);
    res.set_content(answer.body, answer.contentType);
    try {
      impl->log->info("{} {} {} {}{}{}", req.remote_addr, req.method, req.path, answer.status, answer.note.empty() ? "" : " ",
                      answer.note);
    } catch (...) {
      // A log line that cannot be written must not take the answer with it.
    }
  };
  impl->http->Get(".*", serve);
  impl->http->Post(".*", serve);
  const std::string& bind = impl->options.bind;
  const int bound = impl->options.port == 0 ? impl->http->bind_to_any_port(bind)
                                            : (impl->http->bind_to_port(bind, impl->options.port) ? impl->options.port : -1);
  if (bound <= 0) {
    impl->error = "cannot listen on " + bind + ":" + std::to_string(impl->options.port);
    impl->http.reset();
    impl->console.reset();
    return false;
  }
  impl->ended = false;
  impl->thread = std::thread([impl = impl.get()] {
    impl->http->listen_after_bind();
    impl->ended = true;
  });
  while (!impl->ended && !impl->http->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  if (impl->ended) {
    impl->thread.join();
    impl->error = "the console's listener ended at once";
    impl->http.reset();
    impl->console.reset();
    return false;
  }
  impl->port = bound;
  impl->log->info("console on http://{}:{}", bind, bound);
  return true;
}

void ConsoleServer::Stop() {
  if (!impl->http) return;
  impl->http->stop();
  if (impl->thread.joinable()) impl->thread.join();
  impl->http.reset();
  impl->console.reset();
  impl->port = 0;
}

int ConsoleServer::Port() const { return impl->http ? impl->port : 0; }

const std::string& ConsoleServer::Error() const { return impl->error; }

}  // namespace rules
