// The game's rule server: embedded on loopback by default, or the address of the setting.
#include <httplib.h>

#include "app/RuleServerSetup.h"
#include "app/Settings.h"
#include "support/GameHarness.h"

namespace {

class EmbeddedRules : public GameHarness {};

TEST_F(EmbeddedRules, TheGameStartsItsOwnServerOnAFreeLoopbackPort) {
  const std::string base = RuleServerSetup::BaseUrl();
  ASSERT_EQ(base.rfind("http://127.0.0.1:", 0), 0u) << base;
  httplib::Client client(base);
  auto answer = client.Get("/timestamp");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 200);
  EXPECT_NE(answer->body.find("timestamp"), std::string::npos);
}

class DistantRules : public GameHarness {
  void BeforeStart() override {
    saved = Settings::Current();
    Settings::Current().ruleServer = "http://127.0.0.1:1";
  }
  void TearDown() override {
    GameHarness::TearDown();
    Settings::Current() = saved;
  }
  Settings saved;
};

TEST_F(DistantRules, AnAddressInTheSettingsIsUsedAsItStands) {
  EXPECT_EQ(RuleServerSetup::BaseUrl(), "http://127.0.0.1:1");
}

}  // namespace
