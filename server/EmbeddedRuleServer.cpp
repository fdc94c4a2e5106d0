#include "server/EmbeddedRuleServer.h"

#include "server/HttpListener.h"
#include "server/SigningKey.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>

namespace rules {

namespace {
constexpr const char* HOST = "127.0.0.1";
}  // namespace

EmbeddedRuleServer::~EmbeddedRuleServer() { Stop(); }

bool EmbeddedRuleServer::Start(const EmbeddedRuleServerOptions& options) {
  if (Running()) {
    error = "already running";
    return false;
  }
  Stop();  // what a start that failed behind the last one left
  error.clear();
  failed = false;
  std::error_code ec;
  std::filesystem::create_directories(options.dataDir, ec);
  if (ec) {
    error = "cannot make " + options.dataDir + ": " + ec.message();
    return false;
  }
  std::string chosen = options.signingKey;
  bool keepKey = false;
  if (chosen.empty()) {
    auto kept = SigningKey::Kept(options.dataDir, error);
    if (!error.empty()) return false;
    // A new key is used at once; it is flushed to disk and given its name behind the start.
    keepKey = !kept;
    try {
      chosen = kept ? std::move(*kept) : SigningKey::Generate();
    } catch (const std::exception& e) {
      error = e.what();
      return false;
    }
  } else if (!SigningKey::IsUsable(chosen)) {
    error = SigningKey::Unusable();
    return false;
  }
  socket = HttpListener::Bind(HOST, 0, error);
  if (socket < 0) return false;
  sockaddr_storage bound{};
  socklen_t length = sizeof bound;
  ::getsockname(socket, reinterpret_cast<sockaddr*>(&bound), &length);
  port = ntohs(reinterpret_cast<const sockaddr_in&>(bound).sin_port);
  key = chosen;

  RuleServerOptions serverOptions;
  serverOptions.configPath = options.configPath;
  serverOptions.dbPath = (std::filesystem::path(options.dataDir) / DB_FILE).string();
  serverOptions.signingKey = std::move(chosen);
  serverOptions.logger = options.logger;
  serverOptions.clockMs = options.clockMs;
  serverOptions.deadlineClock = options.deadlineClock;
  serverOptions.socket = socket;
  serverOptions.threads = THREADS;
  serverOptions.reviewThreads = REVIEW_THREADS;
  starting = std::thread(&EmbeddedRuleServer::Finish, this, options, std::move(serverOptions), keepKey);
  return true;
}

void EmbeddedRuleServer::Finish(EmbeddedRuleServerOptions options, RuleServerOptions serverOptions, bool keepKey) {
  std::string why;
  // Which key the file ends up holding does not matter to this run, which signs with its own.
  const bool kept = !keepKey || SigningKey::Keep(options.dataDir, serverOptions.signingKey, why);
  auto started = std::make_unique<RuleServer>(std::move(serverOptions));
  if (kept && started->Start(0)) {
    server = std::move(started);
    return;
  }
  error = kept ? started->Error() : why;
  failed = true;
  // Closed now, so that requests waiting in its queue fail instead of waiting for nothing.
  ::shutdown(socket, SHUT_RDWR);
  if (options.failed) options.failed(error);
}

bool EmbeddedRuleServer::Ready() {
  if (starting.joinable()) starting.join();
  return socket >= 0 && !failed;
}

void EmbeddedRuleServer::Stop() {
  if (starting.joinable()) starting.join();
  server.reset();
  if (socket >= 0) ::close(socket);
  socket = -1;
  port = 0;
  key.clear();
}

bool EmbeddedRuleServer::Running() const { return socket >= 0 && !failed; }

int EmbeddedRuleServer::Port() const { return Running() ? port : 0; }

std::string EmbeddedRuleServer::BaseUrl() const {
  return Running() ? "http://127.0.0.1:" + std::to_string(Port()) : "";
}

const std::string& EmbeddedRuleServer::Key() const { return key; }

}  // namespace rules
