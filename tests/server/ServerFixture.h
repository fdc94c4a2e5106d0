#pragma once
// A rule server on a free loopback port with the shipped rules, a fresh database file, a fixed
// clock and a captured log, and a loopback client to talk to it.
#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>
#include <sqlite3.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "server/TestWithDir.h"
#include "server/RuleServer.h"
#include "server/Signature.h"
#include "server/SystemClock.h"

class ServerFixture : public TestWithDir {
 public:
  static constexpr const char* KEY = "qwertyuiopasdf";
  static constexpr int64_t NOW_MS = 1700000000123;
  static constexpr const char* RULE_PATH = "/v2/rule/get";
  static constexpr const char* REVIEW_PATH = "/v2/cash/review";

  // A loopback client that waits as long as a loaded machine may take to answer: the tests check
  // what the server answers, not how fast, and httplib's own 5 s would end a slow answer as none.
  static std::unique_ptr<httplib::Client> ClientOf(const std::string& baseUrl) {
    auto client = std::make_unique<httplib::Client>(baseUrl);
    client->set_read_timeout(ANSWER_WAIT);
    client->set_write_timeout(ANSWER_WAIT);
    return client;
  }
  static std::unique_ptr<httplib::Client> ClientOf(int port) {
    return ClientOf("http://127.0.0.1:" + std::to_string(port));
  }
  static constexpr std::chrono::seconds ANSWER_WAIT{60};

  // Now by the system's clock, for servers that keep it (the embedded one).
  static int64_t SystemNowMs() { return rules::SystemMs(); }

  // The rule request body as the game writes it, sent at `sentMs` by the device's clock.
  static nlohmann::ordered_json RuleBody(int64_t sentMs = NOW_MS) {
    return {{"puid", "player-1"},
            {"idfa", ""},
            {"isVPN", "false"},
            {"timezone", "+8"},
            {"channel", "Organic"},
            {"device_info",
             {{"country", "US"}, {"language", "English"}, {"brand", ""}, {"model", "PC"}, {"system", "android"},
              {"system_ver", "Linux"}}},
            {"package_info", {{"pn", "com.pipmerge.game"}, {"game_version", "gameversion"}, {"game_id", "gamdid"}}},
            {"sdk_version", "noui-v2.0.5"},
            {"timestamp", std::to_string(sentMs)}};
  }

  // A cash-out review as the game writes it.
  static nlohmann::ordered_json ReviewBody(const std::string& item, int64_t value, int64_t amount,
                                           const std::string& currency = "PayPal",
                                           const std::string& email = "player@example.com") {
    return {{"game_id", "gamdid"},
            {"pn", "com.pipmerge.game"},
            {"puid", "player-1"},
            {"idfa", ""},
            {"currency", currency},
            {"system", "android"},
            {"cash_info",
             {{"amount", amount}, {"paypal_account", "paypal_account"}, {"email", email}, {"item_name", item},
              {"item_value", value}}},
            {"condition_info",
             {{"config_version", "pipmerge-default-1"}, {"achievement", {{"cash_amount", std::to_string(amount)}}}}}};
  }

 protected:
  void SetUp() override {
    TestWithDir::SetUp();
    std::filesystem::create_directories(dir);
    server = std::make_unique<rules::RuleServer>(Options());
    ASSERT_TRUE(server->Start(0)) << server->Error();
    client = ClientOf(server->Port());
  }

  void TearDown() override {
    client.reset();
    server.reset();
    TestWithDir::TearDown();
  }

  rules::RuleServerOptions Options() {
    rules::RuleServerOptions options;
    options.configPath = std::string(PIPMERGE_SOURCE_DIR) + "/assets/rules/default.json";
    options.dbPath = DbPath();
    options.signingKey = KEY;
    options.logger = std::make_shared<spdlog::logger>("rules-test", std::make_shared<spdlog::sinks::ostream_sink_mt>(log));
    options.logger->set_pattern("%v");
    options.threads = 2;
    options.clockMs = [] { return NOW_MS; };
    return options;
  }

  std::string DbPath() const { return (dir / "rules.db").string(); }

  httplib::Result Post(const std::string& path, const std::string& body, const std::string* sign) {
    httplib::Headers headers{{"X-Forwarded-For", "10.0.0.2"}};
    if (sign) headers.emplace("sign", *sign);
    return client->Post(path.c_str(), headers, body, "application/json;charset=utf-8");
  }
  httplib::Result PostSigned(const std::string& path, const std::string& body) {
    const std::string sign = rules::Signature::Of(body, KEY);
    return Post(path, body, &sign);
  }

  // Rows of the review table as "review_id|item_name|item_value|amount|email|received_ms".
  std::vector<std::string> StoredReviews() const {
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(DbPath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db,
                                 "SELECT review_id, item_name, item_value, amount, email, received_ms FROM reviews ORDER BY id",
                                 -1, &statement, nullptr),
              SQLITE_OK);
    while (sqlite3_step(statement) == SQLITE_ROW) {
      std::string row;
      for (int c = 0; c < 6; ++c) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
        row += (c ? "|" : "") + std::string(text ? text : "");
      }
      rows.push_back(row);
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
  }

  std::ostringstream log;
  std::unique_ptr<rules::RuleServer> server;
  std::unique_ptr<httplib::Client> client;
};
