#include "server/RuleServer.h"

#include "server/RuleEndpoints.h"
#include "server/SigningKey.h"

#include <httplib.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace rules {

namespace {

constexpr const char* JSON_TYPE = "application/json;charset=utf-8";
constexpr size_t MAX_DRAIN = 4 * 1024 * 1024;

// What the handler decided, for the log line httplib's logger writes after the answer; both run
// on the request's own thread.
thread_local std::string requestNote;

// Log text from the request itself: printable ASCII only, so one request stays one line.
std::string Printable(const std::string& text, size_t limit = 120) {
  std::string out;
  for (const unsigned char c : text) {
    if (out.size() >= limit) {
      out += "...";
      break;
    }
    out.push_back(c >= ' ' && c <= '~' ? static_cast<char>(c) : '?');
  }
  return out;
}

int64_t SystemMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::shared_ptr<spdlog::logger> ConsoleLogger() {
  auto logger = std::make_shared<spdlog::logger>("rules", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
  logger->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [rules] [%l] %v");
  return logger;
}

template <class F>
Answer Guarded(F&& handle) {
  try {
    return handle();
  } catch (const std::exception& e) {
    Answer answer = RuleEndpoints::Error(500, "internal error");
    answer.note += std::string(": ") + e.what();
    return answer;
  } catch (...) {
    return RuleEndpoints::Error(500, "internal error");
  }
}

void Reply(httplib::Response& res, const Answer& answer) {
  res.status = answer.status;
  res.set_content(answer.body, JSON_TYPE);
  requestNote = answer.note;
}

// For answers to bodies that could not be read whole: asks the client to open a new connection.
Answer Closing(httplib::Response& res, Answer answer) {
  res.set_header("Connection", "close");
  return answer;
}

// httplib listens with a backlog of 5, so a burst of new connections would have most of them
// wait a second for the SYN to be sent again; this lets the kernel queue them instead.
class HttpServer : public httplib::Server {
 public:
  void WidenBacklog() { ::listen(svr_sock_, SOMAXCONN); }
};

}  // namespace

struct RuleServer::Impl {
  RuleServerOptions options;
  std::shared_ptr<spdlog::logger> log;
  std::unique_ptr<RuleEndpoints> endpoints;
  std::unique_ptr<HttpServer> http;
  std::thread thread;
  std::atomic<bool> listening{false};
  int port = 0;
  std::string error;

  bool Prepare();
  void Route();
  template <class Endpoint>
  Answer ReadSigned(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader,
                    Endpoint endpoint);
  void LogRequest(const httplib::Request& req, const httplib::Response& res);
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
  return true;
}

template <class Endpoint>
Answer RuleServer::Impl::ReadSigned(const httplib::Request& req, httplib::Response& res,
                                    const httplib::ContentReader& reader, Endpoint endpoint) {
  std::string body;
  size_t received = 0;
  // Counts the bytes after any content decoding, so neither chunks nor compression get past the
  // limit. Bytes over it are read and dropped, up to MAX_DRAIN, so that the rest of an oversized
  // body is not taken for the next request on the connection. (A body whose declared length is
  // over the limit is drained by the HTTP layer itself, which then reports 413.)
  const auto keep = [&](const char* data, size_t length) {
    received += length;
    if (received <= MAX_BODY) {
      body.append(data, length);
      return true;
    }
    body.clear();
    return received <= MAX_DRAIN;
  };
  const bool multipart = req.is_multipart_form_data();
  const bool complete = multipart ? reader([](const httplib::MultipartFormData&) { return true; }, keep) : reader(keep);
  if (received > MAX_BODY || res.status == 413) return Closing(res, RuleEndpoints::Error(413, "body over 64 KiB"));
  if (!complete) return Closing(res, RuleEndpoints::Error(400, "body unreadable"));
  if (multipart) return RuleEndpoints::Error(415, "multipart body");
  std::optional<std::string> sign;
  if (req.has_header("sign")) sign = req.get_header_value("sign");
  return endpoint(body, sign);
}

void RuleServer::Impl::Route() {
  http->new_task_queue = [n = std::max(1, options.threads)] { return new httplib::ThreadPool(static_cast<size_t>(n)); };
  http->set_payload_max_length(MAX_BODY);
  // Address reuse only: httplib's default also shares the port (SO_REUSEPORT), which would let a
  // second server on the same port take a share of the requests.
  http->set_socket_options([](socket_t sock) {
    int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  // Headers and body leave in separate writes; without this each answer waits for a delayed ACK.
  http->set_tcp_nodelay(true);
  // Reconnecting every few requests costs more than the answer itself; a connection still gives
  // its thread up after this many.
  http->set_keep_alive_max_count(100);
  http->Post("/v2/rule/get", [this](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
    Reply(res, Guarded([&] {
      return ReadSigned(req, res, reader, [this](const auto& body, const auto& sign) { return endpoints->RuleGet(body, sign); });
    }));
  });
  http->Post("/v2/cash/review", [this](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
    Reply(res, Guarded([&] {
      return ReadSigned(req, res, reader, [this](const auto& body, const auto& sign) { return endpoints->Review(body, sign); });
    }));
  });
  http->Get("/timestamp", [this](const httplib::Request&, httplib::Response& res) {
    Reply(res, Guarded([&] { return endpoints->Timestamp(); }));
  });
  http->set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
    Reply(res, RuleEndpoints::Error(500, "internal error"));
  });
  http->set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
    if (!res.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
    Reply(res, RuleEndpoints::Error(res.status, res.status == 404 ? "no such endpoint" : "bad request"));
    return httplib::Server::HandlerResponse::Handled;
  }));
  http->set_logger([this](const httplib::Request& req, const httplib::Response& res) { LogRequest(req, res); });
}

void RuleServer::Impl::LogRequest(const httplib::Request& req, const httplib::Response& res) {
  try {
    log->info("{} {} {} {}{}{}", Printable(req.remote_addr), Printable(req.method, 16), Printable(req.path),
              res.status, requestNote.empty() ? "" : " ", Printable(requestNote, 200));
  } catch (...) {
    // A log line that cannot be written must not take the answer with it.
  }
  requestNote.clear();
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
  impl->http = std::make_unique<HttpServer>();
  impl->Route();
  const std::string host = "127.0.0.1";
  const int bound = port == 0 ? impl->http->bind_to_any_port(host) : (impl->http->bind_to_port(host, port) ? port : -1);
  if (bound <= 0) {
    impl->error = "cannot listen on " + host + ":" + std::to_string(port);
    impl->log->error("cannot start: {}", impl->error);
    impl->http.reset();
    impl->endpoints.reset();
    return false;
  }
  impl->http->WidenBacklog();
  impl->listening = true;
  impl->thread = std::thread([impl = impl.get()] {
    impl->http->listen_after_bind();
    impl->listening = false;
  });
  // Stop() only reaches a server whose accept loop has begun.
  while (impl->listening && !impl->http->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  impl->port = bound;
  impl->log->info("listening on {}:{}", host, bound);
  return true;
}

void RuleServer::Stop() {
  if (!impl->http) return;
  impl->http->stop();
  if (impl->thread.joinable()) impl->thread.join();
  impl->http.reset();
  impl->endpoints.reset();
  impl->port = 0;
  impl->log->info("stopped");
}

bool RuleServer::Running() const { return impl->http && impl->listening; }

int RuleServer::Port() const { return Running() ? impl->port : 0; }

const std::string& RuleServer::Error() const { return impl->error; }

}  // namespace rules
