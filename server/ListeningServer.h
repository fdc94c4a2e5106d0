#pragma once
// What each of our servers keeps around its HTTP listener: a logger (one of the server's own
// name on stderr unless it is given one), the listener its handler runs on, why its last start
// failed, and the Stop, Running, Port and Error that go with them. The handler owns what it
// answers with, so that stopping drops both together, the listener first.
#include <functional>
#include <memory>
#include <string>

namespace spdlog {
class logger;
}

namespace rules {

class HttpListener;
struct HttpListenerOptions;
struct HttpRequest;
struct HttpResponse;

class ListeningServer {
 public:
  ~ListeningServer();  // stops
  ListeningServer(const ListeningServer&) = delete;
  ListeningServer& operator=(const ListeningServer&) = delete;

  // Stops at once (see HttpListener::Stop), then drops the handler and what it answers with.
  void Stop();
  bool Running() const;
  int Port() const;  // 0 when not running
  const std::string& Error() const;

 protected:
  // `name` names the stderr logger made when `logger` is null.
  ListeningServer(const std::string& name, std::shared_ptr<spdlog::logger> logger);

  // Clears the last error; false, with "already running", while it runs.
  bool BeginStart();
  // Listens with `options` over `handler`, this server's logger writing the request log; false,
  // with the listener's reason as the error, when it cannot.
  bool Listen(HttpListenerOptions options, std::function<HttpResponse(const HttpRequest&)> handler);

  spdlog::logger& Log() const { return *log; }
  std::string error;  // why the last start failed

 private:
  std::shared_ptr<spdlog::logger> log;
  std::unique_ptr<HttpListener> http;
};

}  // namespace rules
