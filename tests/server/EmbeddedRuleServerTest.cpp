// The rule server as the game embeds it: a free loopback port, the data directory's key or the
// setting's, signed requests over loopback, and a clean stop.
#include <gtest/gtest.h>
#include <httplib.h>
#include <spdlog/sinks/null_sink.h>
#include <spdlog/spdlog.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "server/EmbeddedRuleServer.h"
#include "server/ServerFixture.h"
#include "server/Signature.h"
#include "server/SigningKey.h"
#include "server/TestWithDir.h"

namespace {

namespace fs = std::filesystem;
using rules::EmbeddedRuleServer;

class EmbeddedRules : public TestWithDir {
 protected:

  rules::EmbeddedRuleServerOptions Options(const std::string& setting = "") const {
    return {.dataDir = DataDir().string(),
            .configPath = std::string(PIPMERGE_SOURCE_DIR) + "/assets/rules/default.json",
            .signingKey = setting,
            .logger = std::make_shared<spdlog::logger>("rules-test", std::make_shared<spdlog::sinks::null_sink_mt>())};
  }

  // The status of a rule request to the server at `baseUrl`, signed with `key`; 0 when none came.
  // The embedded server keeps the system's time, so the request is stamped with it.
  static int RuleRequest(const std::string& baseUrl, const std::string& key) {
    const auto client = ServerFixture::ClientOf(baseUrl);
    const std::string body = ServerFixture::RuleBody(ServerFixture::SystemNowMs()).dump();
    const auto res = client->Post(ServerFixture::RULE_PATH, httplib::Headers{{"sign", rules::Signature::Of(body, key)}},
                                 body, "application/json;charset=utf-8");
    return res ? res->status : 0;
  }

  fs::path DataDir() const { return dir / "data"; }  // made by the server
};

TEST_F(EmbeddedRules, StartsOnAFreePortWithTheDataDirectorysKeyAndStops) {
  EmbeddedRuleServer rules;
  ASSERT_TRUE(rules.Start(Options())) << rules.Error();
  EXPECT_TRUE(rules.Running());
  ASSERT_GT(rules.Port(), 0);
  const std::string baseUrl = rules.BaseUrl();
  EXPECT_EQ(baseUrl, "http://127.0.0.1:" + std::to_string(rules.Port()));
  const std::string key = rules.Key();
  std::string error;
  EXPECT_EQ(rules::SigningKey::LoadOrCreate(DataDir().string(), error), std::optional<std::string>(key));
  EXPECT_TRUE(fs::exists(DataDir() / EmbeddedRuleServer::DB_FILE));

  EXPECT_EQ(RuleRequest(baseUrl, key), 200);
  EXPECT_EQ(RuleRequest(baseUrl, "some-other-key"), 401);

  rules.Stop();
  EXPECT_FALSE(rules.Running());
  EXPECT_EQ(rules.Port(), 0);
  EXPECT_EQ(rules.BaseUrl(), "");
  EXPECT_EQ(rules.Key(), "");
  EXPECT_EQ(RuleRequest(baseUrl, key), 0);

  // The next run of the game finds the same key.
  ASSERT_TRUE(rules.Start(Options())) << rules.Error();
  EXPECT_EQ(rules.Key(), key);
  EXPECT_EQ(RuleRequest(rules.BaseUrl(), key), 200);
}

TEST_F(EmbeddedRules, TheSigningKeySettingTakesThePlaceOfTheKeptKey) {
  EmbeddedRuleServer rules;
  ASSERT_TRUE(rules.Start(Options("settingkeyabc"))) << rules.Error();
  EXPECT_EQ(rules.Key(), "settingkeyabc");
  EXPECT_FALSE(fs::exists(DataDir() / rules::SigningKey::FILE_NAME));
  EXPECT_EQ(RuleRequest(rules.BaseUrl(), "settingkeyabc"), 200);
  EXPECT_FALSE(rules.Start(Options()));
  EXPECT_EQ(rules.Error(), "already running");
}

TEST_F(EmbeddedRules, DoesNotStartWithoutAKeyOrADataDirectory) {
  fs::create_directories(dir);
  std::ofstream(dir / "file") << "in the way";
  struct Case {
    const char* name;
    rules::EmbeddedRuleServerOptions options;
    const char* error;
  };
  auto inTheWay = Options();
  inTheWay.dataDir = (dir / "file" / "data").string();
  const Case cases[]{
      {"setting too short", Options("short"), "signing key"},
      {"data directory under a file", inTheWay, "cannot make"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EmbeddedRuleServer rules;
    EXPECT_FALSE(rules.Start(c.options));
    EXPECT_NE(rules.Error().find(c.error), std::string::npos) << rules.Error();
    EXPECT_FALSE(rules.Running());
    EXPECT_EQ(rules.BaseUrl(), "");
  }
}

}  // namespace
