/*
 * Runs a RuleServer within the game's own process, with its database in the data directory. Start
 * settles the signing key first and stores server and key only once the server has started, so a
 * failed start changes neither. Stop drops both together, and the getters for state, port and
 * address ask the server that is held.
 */
#include "server/EmbeddedRuleServer.h"

#include "server/SigningKey.h"

#include <filesystem>

namespace rules {

EmbeddedRuleServer::~EmbeddedRuleServer() { Stop(); }

bool EmbeddedRuleServer::Start(const EmbeddedRuleServerOptions& options) {
  if (Running()) {
    error = "already running";
    return false;
  }
  error.clear();
  std::error_code ec;
  std::filesystem::create_directories(options.dataDir, ec);
  if (ec) {
    error = "cannot make " + options.dataDir + ": " + ec.message();
    return false;
  }
  std::string chosen = options.signingKey;
  if (chosen.empty()) {
    auto kept = SigningKey::LoadOrCreate(options.dataDir, error);
    if (!kept) return false;
    chosen = std::move(*kept);
  }
  RuleServerOptions serverOptions;
  serverOptions.configPath = options.configPath;
  serverOptions.dbPath = (std::filesystem::path(options.dataDir) / DB_FILE).string();
  serverOptions.signingKey = chosen;
  serverOptions.logger = options.logger;
  serverOptions.clockMs = options.clockMs;
  serverOptions.deadlineClock = options.deadlineClock;
  serverOptions.threads = THREADS;
  serverOptions.reviewThreads = REVIEW_THREADS;
  auto started = std::make_unique<RuleServer>(std::move(serverOptions));
  // Port 0 asks for a free port; Port() then tells which one it became.
  if (!started->Start(0)) {
    error = started->Error();
    return false;
  }
  // Replaces, and so destroys, an earlier server that is still held but no longer running.
  server = std::move(started);
  key = std::move(chosen);
  return true;
}

void EmbeddedRuleServer::Stop() {
  server.reset();
  key.clear();
}

bool EmbeddedRuleServer::Running() const { return server && server->Running(); }

int EmbeddedRuleServer::Port() const { return server ? server->Port() : 0; }

std::string EmbeddedRuleServer::BaseUrl() const {
  return Running() ? "http://127.0.0.1:" + std::to_string(Port()) : "";
}

const std::string& EmbeddedRuleServer::Key() const { return key; }

}  // namespace rules
