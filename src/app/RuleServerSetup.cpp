/*
 * Picks the rule server for the run and gives FxSdk its address and key, either from the settings
 * or from a server started in this process. The running server and the address are kept between
 * calls, shared by Start, Stop and BaseUrl.
 */
#include "app/RuleServerSetup.h"

#include <memory>

#include "app/Settings.h"
#include "engine/core/Log.h"
#include "engine/platform/Http.h"
#include "fx/FxSdk.h"
#include "server/EmbeddedRuleServer.h"

namespace {
std::unique_ptr<rules::EmbeddedRuleServer>& Embedded() {
  static std::unique_ptr<rules::EmbeddedRuleServer> server;
  return server;
}
std::string& Address() {
  static std::string address;
  return address;
}
}  // namespace

std::function<int64_t()> RuleServerSetup::serverClock;

bool RuleServerSetup::Start(const std::string& dataDir) {
  // Ends an earlier server first, so a failed start leaves BaseUrl empty.
  Stop();
  const Settings& settings = Settings::Current();
  engine::Http::TrustCertificates(settings.caFile);
  if (settings.ruleServer != "embedded") {
    Address() = settings.ruleServer;
    FxSdk::SetServer(settings.ruleServer, settings.signingKey);
    return true;
  }
  auto server = std::make_unique<rules::EmbeddedRuleServer>();
  rules::EmbeddedRuleServerOptions options;
  options.dataDir = dataDir;
  options.configPath = settings.ruleConfig.empty() ? std::string(PIPMERGE_ASSETS) + "/rules/default.json" : settings.ruleConfig;
  options.signingKey = settings.signingKey;
  // Read at this moment, so a simulation has to set serverClock before Start.
  options.clockMs = serverClock;
  if (!server->Start(options)) {
    engine::Log::Error("embedded rule server: {}", server->Error());
    return false;
  }
  engine::Log::Info("embedded rule server at {}", server->BaseUrl());
  Address() = server->BaseUrl();
  FxSdk::SetServer(server->BaseUrl(), server->Key());
  // Kept only after a successful start; on failure the local pointer destroys the server.
  Embedded() = std::move(server);
  return true;
}

void RuleServerSetup::Stop() {
  Embedded().reset();
  Address().clear();
}

std::string RuleServerSetup::BaseUrl() { return Address(); }
