/*
 * Picks the rule server from the settings: an outside address is passed on as it stands, while
 * "embedded" starts a server inside the process. On success FxSdk gets the address and key, and
 * BaseUrl answers that same address. Settings have to be loaded before Start; a failed Start
 * leaves the address empty.
 */
#include "app/RuleServerSetup.h"

#include <memory>

#include "app/Settings.h"
#include "engine/core/Log.h"
#include "engine/platform/Http.h"
#include "fx/FxSdk.h"
#ifdef PIPMERGE_EMBEDDED_RULES
#include "server/EmbeddedRuleServer.h"
#endif

using fx::FxSdk;

namespace {
#ifdef PIPMERGE_EMBEDDED_RULES
// Null while an outside server is used or nothing has started.
std::unique_ptr<rules::EmbeddedRuleServer>& Embedded() {
  static std::unique_ptr<rules::EmbeddedRuleServer> server;
  return server;
}
#endif
std::string& Address() {
  static std::string address;
  return address;
}
}  // namespace

std::function<int64_t()> RuleServerSetup::serverClock;

bool RuleServerSetup::Start(const std::string& dataDir) {
  Stop();
  const Settings& settings = Settings::Current();
  engine::Http::TrustCertificates(settings.caFile);
  if (settings.ruleServer != "embedded") {
    Address() = settings.ruleServer;
    FxSdk::SetServer(settings.ruleServer, settings.signingKey);
    return true;
  }
#ifdef PIPMERGE_EMBEDDED_RULES
  auto server = std::make_unique<rules::EmbeddedRuleServer>();
  rules::EmbeddedRuleServerOptions options;
  options.dataDir = dataDir;
  options.configPath = settings.ruleConfig.empty() ? std::string(PIPMERGE_ASSETS) + "/rules/default.json" : settings.ruleConfig;
  options.signingKey = settings.signingKey;
  // Read at this moment, so a simulation has to set its clock before calling Start.
  options.clockMs = serverClock;
  options.failed = [](const std::string& why) { engine::Log::Error("embedded rule server: {}", why); };
  if (!server->Start(options)) {
    engine::Log::Error("embedded rule server: {}", server->Error());
    return false;
  }
  engine::Log::Info("embedded rule server at {}", server->BaseUrl());
  Address() = server->BaseUrl();
  FxSdk::SetServer(server->BaseUrl(), server->Key());
  // Kept only after a successful start: on the failure path above, the local pointer destroys the
  // server and Embedded() stays null.
  Embedded() = std::move(server);
  return true;
#else
  // The browser cannot listen on a port: its rule server is the page's origin.
  (void)dataDir;
  engine::Log::Error("embedded rule server: not in this build; set ruleServer");
  return false;
#endif
}

void RuleServerSetup::Stop() {
#ifdef PIPMERGE_EMBEDDED_RULES
  // Resetting a null pointer does nothing, so Start can call Stop on the first run too.
  Embedded().reset();
#endif
  Address().clear();
}

std::string RuleServerSetup::BaseUrl() { return Address(); }
