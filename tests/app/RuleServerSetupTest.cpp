// The game's rule server: embedded on loopback by default, or the address of the setting, and
// the cash-reward engine really talks to the one chosen, signing with the key that goes with it.
#include <httplib.h>

#include <mutex>

#include "app/RuleServerSetup.h"
#include "app/Settings.h"
#include "fx/FxBase.h"
#include "platform/LoopbackServer.h"
#include "support/GameHarness.h"

using fx::FxBase;

namespace {

class EmbeddedRules : public GameHarness {};

TEST_F(EmbeddedRules, TheGameStartsItsOwnServerOnAFreeLoopbackPortAndTheEngineOpensAgainstIt) {
  const std::string base = RuleServerSetup::BaseUrl();
  ASSERT_EQ(base.rfind("http://127.0.0.1:", 0), 0u) << base;
  httplib::Client client(base);
  auto answer = client.Get("/timestamp");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 200);
  EXPECT_NE(answer->body.find("timestamp"), std::string::npos);
  // The rules come only with a valid signature: opening shows that the engine signs with the
  // embedded server's own key.
  WaitForCashFeatures();
}

// A rule server of the player's own on loopback, which records what reaches it.
class DistantRules : public GameHarness {
 protected:
  static constexpr const char* KEY = "distantkey42";
  void BeforeStart() override {
    server.server.Post("/v2/rule/get", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex);
      ruleRequests.push_back({req.body, req.get_header_value("sign")});
      res.status = 503;
    });
    server.Start();
    Settings::Current().ruleServer = server.Url("");
    Settings::Current().signingKey = KEY;
  }
  size_t RuleRequests() {
    std::lock_guard lock(mutex);
    return ruleRequests.size();
  }

  std::mutex mutex;
  std::vector<std::pair<std::string, std::string>> ruleRequests;  // body, signature
  // After what its handler records into, so that it stops first.
  LoopbackServer server;
};

TEST_F(DistantRules, TheEngineAsksTheAddressInTheSettingsSignedWithTheKeyInTheSettings) {
  EXPECT_EQ(RuleServerSetup::BaseUrl(), server.Url(""));
  for (int i = 0; i < 40 && RuleRequests() == 0; ++i) Ok("wait 0.25");
  ASSERT_GT(RuleRequests(), 0u) << "no rule request reached the configured server";
  std::lock_guard lock(mutex);
  const auto& [body, sign] = ruleRequests.front();
  EXPECT_EQ(sign, FxBase::MD5(body + KEY));
  EXPECT_NE(State()["fxStatus"], "FX_OPEN") << "a server that refuses leaves the cash features closed";
}

}  // namespace
