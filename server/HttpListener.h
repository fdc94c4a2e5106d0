#pragma once
// An event-driven HTTP/1.1 server (Boost.Asio, requests read with Beast's parser) that hands
// each request to one handler function and sends its answer back in a single write. It runs
// one event loop per thread, keeps every connection to the deadlines and limits of HttpLimits,
// refuses what breaks them with an answer of its own, and writes one request log line per
// answer through an asynchronous logger, so that a slow log never holds up a request.
//
//   rules::HttpListenerOptions options;
//   options.address = "127.0.0.1";
//   options.port = 8081;                 // 0: a free port, then read Port()
//   options.log = logger;                // "PEER METHOD PATH STATUS NOTE" per answer
//   options.blocking = [](const rules::HttpRequest& r) { return r.method == "POST"; };
//   rules::HttpListener listener(options, [](const rules::HttpRequest& request) {
//     rules::HttpResponse response;
//     response.contentType = "text/html;charset=utf-8";
//     response.body = "<p>" + request.path + "</p>";  // escape what a client sent
//     return response;
//   });
//   if (!listener.Start()) log(listener.Error());
//   ...
//   listener.Stop();  // or destroy it
//
// The handler runs on the connection's network thread, so it must not wait on a disk, a lock
// held long or another server; requests for which `blocking` answers true run on worker threads
// instead. It may be called on several threads at once. An exception it throws becomes a 500.
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "server/HttpLimits.h"
#include "server/HttpMessage.h"

namespace spdlog {
class logger;
}

namespace rules {

struct HttpListenerOptions {
  std::string address = "127.0.0.1";  // a literal IPv4 or IPv6 address
  int port = 0;                        // 0: a free port the system picks
  // A socket already bound to `address` and listening (see Bind), to serve on in place of
  // binding address:port; the listener takes a copy, the caller keeps and closes its own. -1: none.
  int socket = -1;
  int threads = 0;                     // network threads, one event loop each; 0: one per core
  int workerThreads = 4;               // for the requests `blocking` picks
  HttpLimits limits;
  // The request log's sinks and level; the lines go through an asynchronous logger of the
  // listener's own over these sinks. Null: no request log.
  std::shared_ptr<spdlog::logger> log;
  // The listener's own refusals (400, 408, 413, 415, 431, 500) with the reason in words;
  // null: the status and reason as plain text.
  std::function<HttpResponse(int status, const std::string& reason)> refusal;
  // Requests whose handler may wait; null: none.
  std::function<bool(const HttpRequest&)> blocking;
  // What the deadlines are kept by; null: the steady clock. Tests move a clock of their own.
  std::function<std::chrono::steady_clock::time_point()> clock;
};

class HttpListener {
 public:
  using Handler = std::function<HttpResponse(const HttpRequest&)>;

  HttpListener(HttpListenerOptions options, Handler handler);
  ~HttpListener();  // stops
  HttpListener(const HttpListener&) = delete;
  HttpListener& operator=(const HttpListener&) = delete;

  // A socket bound to address:port (0: a free port) and listening, for a server that must tell
  // its port before it can answer (connections wait in the socket's queue until it does); -1,
  // with `error`, when the address cannot be had. The caller closes it.
  static int Bind(const std::string& address, int port, std::string& error);

  // Listens and starts the threads. False, with Error() telling why, when the address cannot
  // be had or it already runs.
  bool Start();
  // Stops accepting, stops the network threads at once, lets handlers already running on the
  // workers finish (their answers are not sent), closes every connection and writes out the
  // request log. Connections closed by their clients first make it immediate.
  void Stop();
  bool Running() const;
  int Port() const;  // 0 when not running
  const std::string& Error() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl;
};

}  // namespace rules
