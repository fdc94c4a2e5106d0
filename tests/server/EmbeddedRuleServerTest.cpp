// The rule server as the game embeds it: a free loopback port, the data directory's key or the
// setting's, signed requests over loopback, and a clean stop.
#include <gtest/gtest.h>
#include <httplib.h>
#include <spdlog/sinks/null_sink.h>
#include <spdlog/spdlog.h>

#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "server/EmbeddedRuleServer.h"
#include "server/RawClient.h"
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
  ASSERT_TRUE(rules.Ready()) << rules.Error();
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
  ASSERT_TRUE(rules.Ready()) << rules.Error();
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

// The rest of the start runs behind Start: a request sent while the store is still being
// opened (here: held up by another program's write lock on it) waits, and is answered once the
// store is open, not refused and not lost.
TEST_F(EmbeddedRules, ARequestSentWhileTheStoreIsStillOpeningIsAnsweredOnceItIsOpen) {
  fs::create_directories(DataDir());
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((DataDir() / EmbeddedRuleServer::DB_FILE).string().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

  EmbeddedRuleServer rules;
  ASSERT_TRUE(rules.Start(Options())) << rules.Error();
  ASSERT_GT(rules.Port(), 0);
  RawClient client(rules.Port(), 30);
  ASSERT_TRUE(client.Connected());
  const std::string body = ServerFixture::RuleBody(ServerFixture::SystemNowMs()).dump();
  ASSERT_TRUE(client.Send("POST " + std::string(ServerFixture::RULE_PATH) +
                          " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json;charset=utf-8\r\nsign: " +
                          rules::Signature::Of(body, rules.Key()) + "\r\nContent-Length: " + std::to_string(body.size()) +
                          "\r\n\r\n" + body));

  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(other);
  ASSERT_TRUE(rules.Ready()) << rules.Error();
  EXPECT_EQ(client.ReadStatus(), 200);
}

// What fails behind Start is told (to the `failed` hook and by Ready), the server stops being
// running, and a request waiting for it fails at once instead of waiting for an answer.
TEST_F(EmbeddedRules, AStartThatFailsBehindStartClosesThePortAndSaysWhy) {
  auto options = Options();
  options.configPath = (dir / "no-such-rules.json").string();
  std::string told;
  options.failed = [&told](const std::string& why) { told = why; };
  EmbeddedRuleServer rules;
  ASSERT_TRUE(rules.Start(options)) << rules.Error();
  RawClient client(rules.Port(), 30);
  EXPECT_FALSE(rules.Ready());
  EXPECT_NE(rules.Error().find("no-such-rules.json"), std::string::npos) << rules.Error();
  EXPECT_EQ(told, rules.Error());
  EXPECT_FALSE(rules.Running());
  EXPECT_EQ(rules.BaseUrl(), "");
  // Refused, when it came after the port closed; closed unanswered, when it came before.
  EXPECT_TRUE(!client.Connected() || (client.Send("GET /timestamp HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"), client.SeesClose()));
  // It can be started again once the configuration is there.
  ASSERT_TRUE(rules.Start(Options())) << rules.Error();
  EXPECT_TRUE(rules.Ready()) << rules.Error();
}

// What a start cut short can leave in the data directory, and the start after it: a key still in
// its temporary file (never named), a key file that is empty or cut (a power cut after the name
// but before the bytes), a store file made but never written (its schema is made in one
// transaction, which SQLite keeps whole). Each time the next start serves, signed with a whole key
// that it keeps.
TEST_F(EmbeddedRules, WhatAStartCutShortLeavesTheNextStartMakesWhole) {
  const std::string key = rules::SigningKey::FILE_NAME;
  const std::string db = EmbeddedRuleServer::DB_FILE;
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;  // name, content
  };
  const Case cases[]{
      {"a key in its temporary file", {{key + ".tmp4242", "abcdefghijklmnopqrstuvwxyzabcdef\n"}}},
      {"an empty key file", {{key, ""}}},
      {"a key file cut short", {{key, "abcdefg"}}},
      {"an empty store", {{db, ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(DataDir());
    fs::create_directories(DataDir());
    for (const auto& [name, content] : c.files) std::ofstream(DataDir() / name) << content;
    EmbeddedRuleServer rules;
    ASSERT_TRUE(rules.Start(Options())) << rules.Error();
    ASSERT_TRUE(rules.Ready()) << rules.Error();
    EXPECT_TRUE(rules::SigningKey::IsUsable(rules.Key()));
    EXPECT_EQ(RuleRequest(rules.BaseUrl(), rules.Key()), 200);
    const std::string used = rules.Key();
    rules.Stop();
    std::string error;
    EXPECT_EQ(rules::SigningKey::Kept(DataDir().string(), error), std::optional<std::string>(used));
  }
}

// A returning player's store is at the program's schema version already: the start only reads
// it, so another program writing to the store (here: holding its write lock) does not hold up
// the start, nor the requests.
TEST_F(EmbeddedRules, AStoreAtTheCurrentSchemaStartsWhileAnotherProgramHoldsItsWriteLock) {
  {
    EmbeddedRuleServer first;
    ASSERT_TRUE(first.Start(Options())) << first.Error();
    ASSERT_TRUE(first.Ready()) << first.Error();
  }
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open((DataDir() / EmbeddedRuleServer::DB_FILE).string().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  EmbeddedRuleServer rules;
  ASSERT_TRUE(rules.Start(Options())) << rules.Error();
  EXPECT_TRUE(rules.Ready()) << rules.Error();
  EXPECT_EQ(RuleRequest(rules.BaseUrl(), rules.Key()), 200);
  rules.Stop();
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
}

}  // namespace
