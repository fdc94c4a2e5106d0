// Two rule server processes on one PostgreSQL, as behind a load balancer: the same review sent
// to both at the same moment is stored once under one id, and the console of either shows
// every review.
#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdio>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "server/ServerFixture.h"
#include "server/Signature.h"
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

TEST(SharedPostgres, TwoProcessesStoreAnIdenticalReviewOnceAndShowEveryReview) {
  PostgresCluster cluster;
  ASSERT_TRUE(cluster.Start()) << cluster.Error();
  const std::string url = cluster.NewDatabase();
  ASSERT_FALSE(url.empty()) << cluster.Error();
  const std::string program = std::string(PIPMERGE_BINARY_DIR) + "/pipmerge-rules";
  const std::string add = "printf '%s\\n%s\\n' '" + std::string(PASSWORD) + "' '" + PASSWORD + "' | " + program +
                          " operator add alice --db '" + url + "' >/dev/null";
  ASSERT_EQ(std::system(add.c_str()), 0);

  std::vector<std::unique_ptr<RulesProcess>> servers;
  for (int i = 0; i < 2; ++i) {
    servers.push_back(std::make_unique<RulesProcess>(std::vector<std::string>{"--db", url, "--console-port", "0"}, KEY));
    ASSERT_TRUE(servers.back()->Start()) << servers.back()->Error();
  }
  for (int r = 0; r < REVIEWS; ++r) {
    SCOPED_TRACE(r);
    // The amount runs from 1000 to 1019, so each round is a new review and not a replay of the
    // first.
    const std::string body = ServerFixture::ReviewBody("g0", 1000, 1000 + r).dump();
    std::string ids[2];
    std::vector<std::thread> senders;
    for (int s = 0; s < 2; ++s) {
      // The index is captured by value because the loop changes it. Each thread writes its own
      // element of ids, and the join comes before they are read.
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
  // Each round sends two copies and keeps one, so every row counts one replay and 20 rows sum to
  // 20.
  EXPECT_EQ(*db->Run("SELECT SUM(replays) FROM reviews").rows[0][0], std::to_string(REVIEWS));
  for (const auto& server : servers) EXPECT_EQ(ConsoleCount(server->ConsolePort()), REVIEWS);
}

}  // namespace
