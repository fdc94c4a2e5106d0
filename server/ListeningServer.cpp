/*
 * Owns an HttpListener together with its logger and last error, creating it in Listen and
 * destroying it in Stop.
 */
#include "server/ListeningServer.h"

#include "server/HttpListener.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace rules {

ListeningServer::ListeningServer(const std::string& name, std::shared_ptr<spdlog::logger> logger)
    : log(std::move(logger)) {
  if (log) return;
  log = std::make_shared<spdlog::logger>(name, std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
  log->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [" + name + "] [%l] %v");
}

ListeningServer::~ListeningServer() { Stop(); }

// Clears the error of an earlier attempt, but leaves a running server untouched.
bool ListeningServer::BeginStart() {
  if (Running()) {
    error = "already running";
    return false;
  }
  error.clear();
  return true;
}

bool ListeningServer::Listen(HttpListenerOptions options, std::function<HttpResponse(const HttpRequest&)> handler) {
  options.log = log;
  http = std::make_unique<HttpListener>(std::move(options), std::move(handler));
  if (http->Start()) return true;
  // Copied before the reset, which destroys the listener that holds the text.
  error = http->Error();
  http.reset();
  return false;
}

void ListeningServer::Stop() {
  // Makes a repeated Stop, such as the destructor's, do nothing and log "stopped" only once.
  if (!http) return;
  http.reset();
  log->info("stopped");
}

bool ListeningServer::Running() const { return http && http->Running(); }

int ListeningServer::Port() const { return Running() ? http->Port() : 0; }

const std::string& ListeningServer::Error() const { return error; }

}  // namespace rules
