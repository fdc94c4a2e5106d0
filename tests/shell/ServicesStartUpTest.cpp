// The in-house services' load as the game starts it: the loading screen, a second later, asks
// `coreConfigUrl` (a loopback server of the test's) for the core configuration, falls back to the
// shipped text when the address answers an error or no JSON, sets the log switch from it and
// tells the listeners.
#include <atomic>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "platform/LoopbackServer.h"
#include "shell/ZelServices.h"
#include "support/GameHarness.h"

using shell::ZelServices;

namespace {

struct Case {
  const char* path;     // asked of the loopback server
  const char* app;      // IdOrNameApp heard
  bool logOn;           // the log switch afterwards
};

class ServicesStartUp : public GameHarness, public ::testing::WithParamInterface<Case> {
 protected:
  void SetUp() override {
    auto answer = [this](const char* body, const char* type) {
      return [this, body, type](const httplib::Request&, httplib::Response& res) {
        ++requests;
        res.set_content(body, type);
      };
    };
    server.server.Get("/off.json", answer(R"({"IsEnableLog":false,"ConfigAppInfo":{"IdOrNameApp":"RemoteOff"}})",
                                          "application/json"));
    server.server.Get("/on.json", answer(R"({"isenablelog":true,"configappinfo":{"idornameapp":"RemoteOn"}})",
                                         "application/json"));
    server.server.Get("/broken.json", answer("<html>maintenance</html>", "text/html"));
    server.server.Get("/missing.json", [this](const httplib::Request&, httplib::Response& res) {
      ++requests;
      res.status = 404;
    });
    server.Start();
    GameHarness::SetUp();
  }
  void TearDown() override {
    GameHarness::TearDown();
    engine::Log::SetEnabled(true);
  }
  void BeforeStart() override {
    Settings::Current().coreConfigUrl = server.Url(GetParam().path);
    // The log starts the other way round from what the configuration asks, so a switch shows.
    engine::Log::SetEnabled(!GetParam().logOn);
    ZelServices::AddLoadConfigCompleted(
        [this](const ZelCoreMobileInfo& info, bool success) { heard.push_back({info.ConfigAppInfo().IdOrNameApp(), success}); });
  }

  struct Heard {
    std::string app;
    bool success;
  };
  LoopbackServer server;
  std::atomic<int> requests{0};
  std::vector<Heard> heard;
};

TEST_P(ServicesStartUp, TheLoadingScreenLoadsTheCoreConfigurationASecondAfterStart) {
  const Case& c = GetParam();
  Ok("frames 50");  // under a second: nothing asked yet
  EXPECT_EQ(requests, 0);
  EXPECT_TRUE(heard.empty());
  for (int i = 0; i < 40 && heard.empty(); ++i) Ok("wait 0.1");
  EXPECT_EQ(requests, 1);
  ASSERT_EQ(heard.size(), 1u) << "the listeners hear the load once";
  EXPECT_EQ(heard[0].app, c.app);
  EXPECT_TRUE(heard[0].success);
  EXPECT_EQ(engine::Log::Enabled(), c.logOn);
  EXPECT_EQ(State()["scene"], "Loading");
  Ok("wait 2");
  EXPECT_EQ(heard.size(), 1u);
}

// The shipped "assets/services/core_config.json" names the app "Pipmerge" and keeps the log on.
INSTANTIATE_TEST_SUITE_P(Answers, ServicesStartUp,
                         ::testing::Values(Case{"/off.json", "RemoteOff", false}, Case{"/on.json", "RemoteOn", true},
                                           Case{"/missing.json", "Pipmerge", true},
                                           Case{"/broken.json", "Pipmerge", true}));

}  // namespace
