// Two rule server processes on one PostgreSQL, as behind a load balancer: the same review sent
// to both at the same moment is stored once under one id, the console of either shows every
// review, and a burst of guesses spread over both consoles gets five passwords checked.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "server/ServerFixture.h"
#include "server/Signature.h"
#include "support/CommandOutput.h"
#include "support/PostgresCluster.h"
#include "support/RulesProcess.h"

namespace {

// Runs two server processes on one new PostgreSQL database, sends each of 20 distinct reviews to
// both at once, and then compares the ids answered, the rows stored and the counts the consoles
// show. The operator has to be added before the end of the test, because ConsoleCount logs in as
// alice. Both processes get the same KEY, so one signature is valid at either.
constexpr const char* KEY = "sharedkeyqwertyui";
constexpr const char* PASSWORD = "correct horse battery";
constexpr int REVIEWS = 20;

// Gives an empty string for no answer, a status other than 200 or a missing id. Two failures would
// therefore compare equal, which is why the test also checks that an id is not empty.
std::string ReviewId(const httplib::Result& res) {
  if (!res || res->status != 200) return "";
  return nlohmann::json::parse(res->body)["data"].value("review_id", "");
}

// Logs in, then reads the number from the text of the queue page. A failed step gives -1, which
// can't be mistaken for a count.
int64_t ConsoleCount(int port) {
  const auto console = ServerFixture::ClientOf(port);
  const auto login = console->Post("/login", "name=alice&password=correct+horse+battery", "application/x-www-form-urlencoded");
  if (!login || login->status != 303) return -1;
  const std::string set = login->get_header_value("Set-Cookie");
  // Only the name=value pair before the first semicolon goes back to the server; the rest of
  // Set-Cookie is attributes.
  const auto queue = console->Get("/", {{"Cookie", set.substr(0, set.find(';'))}});
  std::smatch count;
  if (!queue || !std::regex_search(queue->body, count, std::regex("class=\"count\">([0-9]+) review"))) return -1;
  return std::stoll(count[1].str());
}

// A cluster with a database whose operator alice has PASSWORD, and two server processes with
// their consoles on it.
class SharedPostgres : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(cluster.Start()) << cluster.Error();
    url = cluster.NewDatabase();
    ASSERT_FALSE(url.empty()) << cluster.Error();
    const std::string add = "printf '%s\\n%s\\n' '" + std::string(PASSWORD) + "' '" + PASSWORD + "' | " + PROGRAM +
                            " operator add alice --db '" + url + "' >/dev/null";
    ASSERT_EQ(std::system(add.c_str()), 0);
    for (int i = 0; i < 2; ++i) {
      servers.push_back(std::make_unique<RulesProcess>(std::vector<std::string>{"--db", url, "--console-port", "0"}, KEY));
      ASSERT_TRUE(servers.back()->Start()) << servers.back()->Error();
    }
  }

  static constexpr const char* PROGRAM = PIPMERGE_BINARY_DIR "/pipmerge-rules";
  PostgresCluster cluster;
  std::string url;
  std::vector<std::unique_ptr<RulesProcess>> servers;
};

TEST_F(SharedPostgres, TwoProcessesStoreAnIdenticalReviewOnceAndShowEveryReview) {
  for (int r = 0; r < REVIEWS; ++r) {
    SCOPED_TRACE(r);
    const std::string body = ServerFixture::ReviewBody("g0", 1000, 1000 + r).dump();
    std::string ids[2];
    std::vector<std::thread> senders;
    for (int s = 0; s < 2; ++s) {
      senders.emplace_back([&, s] {
        const auto client = ServerFixture::ClientOf(servers[s]->Port());
        ids[s] = ReviewId(client->Post(ServerFixture::REVIEW_PATH, {{"sign", rules::Signature::Of(body, KEY)}}, body,
                                      "application/json"));
      });
    }
    for (auto& sender : senders) sender.join();
    EXPECT_FALSE(ids[0].empty());
    EXPECT_EQ(ids[0], ids[1]);
  }
  std::string error;
  auto db = rules::SqlConnection::Open(url, error);
  ASSERT_TRUE(db) << error;
  EXPECT_EQ(*db->Run("SELECT COUNT(*) FROM reviews").rows[0][0], std::to_string(REVIEWS));
  EXPECT_EQ(*db->Run("SELECT SUM(replays) FROM reviews").rows[0][0], std::to_string(REVIEWS));
  for (const auto& server : servers) EXPECT_EQ(ConsoleCount(server->ConsolePort()), REVIEWS);
}

// A login at a console port: its status, and the device cookie it gave ("" for none).
struct Login {
  int status = 0;
  std::string device;
};

Login LogIn(int port, const std::string& password, const std::string& device = "") {
  httplib::Headers headers;
  if (!device.empty()) headers.emplace("Cookie", device);
  const auto answer = ServerFixture::ClientOf(port)->Post("/login", headers, "name=alice&password=" + password,
                                                          "application/x-www-form-urlencoded");
  Login login;
  if (!answer) return login;
  login.status = answer->status;
  for (const auto& [name, value] : answer->headers) {
    if (name == "Set-Cookie" && value.rfind("pipmerge_device_alice=", 0) == 0) login.device = value.substr(0, value.find(';'));
  }
  return login;
}

TEST_F(SharedPostgres, ABurstOfGuessesAtBothConsolesGetsFivePasswordsChecked) {
  const std::string right = "correct+horse+battery";
  const Login before = LogIn(servers[0]->ConsolePort(), right);
  ASSERT_EQ(before.status, 303);
  ASSERT_FALSE(before.device.empty());

  constexpr int GUESSES = 200;
  std::atomic<int> next{0}, wrong{0}, locked{0}, other{0};
  std::vector<std::thread> guessers;
  for (int t = 0; t < 16; ++t) {
    guessers.emplace_back([&, t] {
      for (int guess = next++; guess < GUESSES; guess = next++) {
        const int status = LogIn(servers[t % 2]->ConsolePort(), "guess" + std::to_string(guess)).status;
        (status == 401 ? wrong : status == 429 ? locked : other)++;
      }
    });
  }
  for (auto& guesser : guessers) guesser.join();
  EXPECT_EQ(wrong, 5);
  EXPECT_EQ(locked, GUESSES - 5);
  EXPECT_EQ(other, 0);

  // A new browser is locked out at either console; the one that logged in before is not.
  for (const auto& server : servers) EXPECT_EQ(LogIn(server->ConsolePort(), right).status, 429);
  EXPECT_EQ(LogIn(servers[1]->ConsolePort(), right, before.device).status, 303);

  const CommandOutput unknown = CommandOutput::Of(std::string(PROGRAM) + " operator unlock bob --db '" + url + "' 2>&1");
  EXPECT_EQ(unknown.status, 1) << unknown.text;
  const CommandOutput unlock = CommandOutput::Of(std::string(PROGRAM) + " operator unlock alice --db '" + url + "'");
  EXPECT_EQ(unlock.status, 0);
  EXPECT_EQ(unlock.text, "operator alice unlocked\n");
  for (const auto& server : servers) EXPECT_EQ(LogIn(server->ConsolePort(), right).status, 303);
}

}  // namespace
