// The services bootstrap: where the core configuration comes from (an address, the shipped
// fallback, neither), what a text that is not JSON does, and the log switch it sets.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "engine/backend/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "platform/LoopbackServer.h"
#include "services/AppPlugin.h"
#include "shell/ZelServices.h"

using shell::ZelServices;

using namespace engine;

namespace {
// The two texts differ in app name and in log switch, so either one tells which source was used.
// Most keys here are in lower case to exercise matching that ignores case.
constexpr const char* kRemote = R"({"isenablelog":false,"configappinfo":{"idornameapp":"Remote","UrlConfigAds":"https://ads.example"}})";
constexpr const char* kFallback = R"({"IsEnableLog":true,"ConfigAppInfo":{"IdOrNameApp":"Shipped"}})";

// Gives each test a local server with one good and one broken answer, and a services component
// whose load results are collected in `heard`.
class CoreConfig : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::ResetAll();
    server.server.Get("/core.json", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(kRemote, "application/json");
    });
    server.server.Get("/broken.json", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("<html>maintenance</html>", "text/html");
    });
    server.Start();
    services = GameObject::Create("ZelServices")->AddComponent<ZelServices>();
    // The listener is added once and serves every Load of a test; it captures the fixture, and
    // TearDown resets the engine while the fixture still exists.
    ZelServices::AddLoadConfigCompleted(
        [this](const ZelCoreMobileInfo& info, bool success) { heard.push_back({info, success}); });
  }
  void TearDown() override { Engine::ResetAll(); }

  // Inits and runs frames until the load is told (at most 5 s of game time).
  void Load(const std::string& url, std::optional<std::string> fallback) {
    // Results of an earlier load must go first, or the wait below would end at once on the old
    // entry.
    heard.clear();
    services->_urlCoreConfig = url;
    services->_textAssetCoreConfig = std::move(fallback);
    services->Init();
    PumpUntil([&] { return !heard.empty(); }, [] { Engine::Frame(1 / 60.f); });
  }

  // Holds the configuration by value, so an entry keeps what was told at that moment even if a
  // later load changes the component's own.
  struct Heard {
    ZelCoreMobileInfo info;
    bool success;
  };
  LoopbackServer server;
  ZelServices* services = nullptr;
  std::vector<Heard> heard;
};
}  // namespace

TEST_F(CoreConfig, FromTheAddressTheFallbackOrNeither) {
  Load(server.Url("/core.json"), std::string(kFallback));
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_TRUE(heard[0].success);
  EXPECT_EQ(heard[0].info.ConfigAppInfo().IdOrNameApp(), "Remote") << "members match in any case";
  EXPECT_EQ(heard[0].info.ConfigAppInfo().UrlConfigAds(), "https://ads.example");
  EXPECT_FALSE(Log::Enabled()) << "the remote text switches the log off";

  // No handler is registered for this path, so the server answers 404 and the shipped text is
  // used. That still counts as success, and it turns the log back on after the first load turned
  // it off.
  Load(server.Url("/missing.json"), std::string(kFallback));
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_TRUE(heard[0].success);
  EXPECT_EQ(services->CoreMobileInfo().ConfigAppInfo().IdOrNameApp(), "Shipped");
  EXPECT_TRUE(Log::Enabled());

  // With neither source the listeners are still called, with success false, and the configuration
  // of the previous load is kept.
  Load("", std::nullopt);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_FALSE(heard[0].success) << "no text at all";
  EXPECT_EQ(services->CoreMobileInfo().ConfigAppInfo().IdOrNameApp(), "Shipped") << "the last one stays";
}

TEST_F(CoreConfig, ATextThatIsNotJsonCountsAsEmpty) {
  Load(server.Url("/broken.json"), std::string(kFallback));
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_TRUE(heard[0].success) << "the shipped text stands in for a broken answer";
  EXPECT_EQ(heard[0].info.ConfigAppInfo().IdOrNameApp(), "Shipped");

  // The same broken answer without a fallback now fails. "Shipped" can only be left over from the
  // first load, so the order of the two loads matters.
  Load(server.Url("/broken.json"), std::nullopt);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_FALSE(heard[0].success);
  EXPECT_EQ(services->CoreMobileInfo().ConfigAppInfo().IdOrNameApp(), "Shipped") << "the configuration stays";
}

TEST_F(CoreConfig, TheLoadWaitsASecondFirst) {
  services->_textAssetCoreConfig = std::string(kFallback);
  services->Init();
  // 50 frames are about 0.83 s, before the delay is over; 20 more make about 1.17 s, enough for
  // the load to finish and be told once.
  for (int i = 0; i < 50; ++i) Engine::Frame(1 / 60.f);
  EXPECT_TRUE(heard.empty());
  for (int i = 0; i < 20; ++i) Engine::Frame(1 / 60.f);
  EXPECT_EQ(heard.size(), 1u);
}

TEST(DesktopAppPlugin, AnswersFromDesktopEntriesAndProgramsOnThePath) {
  namespace fs = std::filesystem;
  // The process id in the name keeps test runs going on at the same time out of each other's
  // directories.
  const fs::path dir = fs::temp_directory_path() / ("pipmerge-plugin-" + std::to_string(::getpid()));
  fs::create_directories(dir / "applications");
  fs::create_directories(dir / "bin");
  std::ofstream(dir / "applications" / "org.example.Chat.desktop") << "[Desktop Entry]\n";
  std::ofstream(dir / "bin" / "paytool") << "#!/bin/sh\n";
  // The execute permission is what separates this file from notes.txt, which lies in the same
  // directory.
  fs::permissions(dir / "bin" / "paytool", fs::perms::owner_all);
  std::ofstream(dir / "bin" / "notes.txt") << "not a program\n";
  // The second argument is a colon-separated search path; its first entry does not exist, so the
  // lookup has to carry on to the next.
  DesktopAppPlugin plugin((dir / "applications").string(), "/nonexistent:" + (dir / "bin").string());
  EXPECT_TRUE(plugin.IsAppInstalled("org.example.Chat"));
  EXPECT_TRUE(plugin.IsAppInstalled("paytool"));
  EXPECT_FALSE(plugin.IsAppInstalled("notes.txt")) << "not executable";
  EXPECT_FALSE(plugin.IsAppInstalled("com.example.Missing"));
  // Seen from the bin directory this leads to the existing executable, so the refusal comes from
  // the form of the name and not from a missing file.
  EXPECT_FALSE(plugin.IsAppInstalled("../bin/paytool")) << "a path is no app name";
  fs::remove_all(dir);
}
