// Cash-out reviews: which are accepted, what is kept of them, and that refusals keep nothing.
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "server/ServerFixture.h"

namespace {

class Reviews : public ServerFixture {
 protected:
  // The answer's "state"."code" and "data"."review_id" ("" when absent).
  std::pair<int, std::string> Send(const nlohmann::ordered_json& review) {
    const auto res = PostSigned(REVIEW_PATH, review.dump());
    EXPECT_TRUE(res);
    if (!res) return {-1, ""};
    EXPECT_EQ(res->status, 200) << res->body;
    const auto answer = nlohmann::json::parse(res->body);
    const auto& data = answer.value("data", nlohmann::json::object());
    return {answer["state"]["code"].get<int>(), data.value("review_id", "")};
  }
};

TEST_F(Reviews, AcceptedReviewsAreStoredEachUnderANewId) {
  const auto first = Send(ReviewBody("g0", 1000, 1500));
  const auto second = Send(ReviewBody("g0", 1000, 2500));
  const auto exact = Send(ReviewBody("g3", 10000, 10000));  // a balance of exactly the value covers it
  const std::regex idShape("[0-9a-f]{32}");
  std::set<std::string> ids;
  for (const auto& [code, id] : {first, second, exact}) {
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(std::regex_match(id, idShape)) << id;
    ids.insert(id);
  }
  EXPECT_EQ(ids.size(), 3u);
  const std::string when = std::to_string(NOW_MS);
  EXPECT_EQ(StoredReviews(), (std::vector<std::string>{
                                 first.second + "|g0|1000|1500|player@example.com|" + when,
                                 second.second + "|g0|1000|2500|player@example.com|" + when,
                                 exact.second + "|g3|10000|10000|player@example.com|" + when,
                             }));
}

// A client's retry after a lost answer, or an attacker's replay of a signed review, must not pay
// twice: every send of the same cash-out gets the first one's id, and only one row is kept,
// whether the sends come one after another or together in one batch.
TEST_F(Reviews, IdenticalReviewsAreStoredOnceUnderOneId) {
  const std::string body = ReviewBody("g0", 1000, 1500).dump();
  for (const bool together : {false, true}) {
    SCOPED_TRACE(together ? "together" : "one after another");
    TearDown();
    SetUp();
    std::vector<std::pair<int, std::string>> answers(5);
    std::vector<std::thread> senders;
    for (auto& answer : answers) {
      const auto send = [this, &answer, &body] {
        const auto own = ClientOf(server->Port());
        const auto res = own->Post(REVIEW_PATH, {{"sign", rules::Signature::Of(body, KEY)}}, body, "application/json");
        ASSERT_TRUE(res);
        const auto parsed = nlohmann::json::parse(res->body);
        answer = {parsed["state"]["code"].get<int>(), parsed["data"].value("review_id", "")};
      };
      if (together) {
        senders.emplace_back(send);
      } else {
        send();
      }
    }
    for (auto& sender : senders) sender.join();
    ASSERT_EQ(StoredReviews().size(), 1u);
    const std::string kept = StoredReviews()[0].substr(0, 32);
    for (const auto& [code, id] : answers) {
      EXPECT_EQ(code, 0);
      EXPECT_EQ(id, kept);
    }
  }
}

// What makes two reviews one cash-out: the player, item, value, balance and counters; the
// address does not (a replay sent to another address is still the same cash-out).
TEST_F(Reviews, ReviewsDifferingInWhatMakesACashOutAreStoredApart) {
  const auto first = Send(ReviewBody("g0", 1000, 1500));
  auto otherPlayer = ReviewBody("g0", 1000, 1500);
  otherPlayer["puid"] = "player-2";
  auto laterCounters = ReviewBody("g0", 1000, 1500);
  laterCounters["condition_info"]["achievement"]["get_cash_number"] = "7";
  struct Case {
    const char* name;
    nlohmann::ordered_json review;
    bool same;
  };
  const Case cases[]{
      {"another address", ReviewBody("g0", 1000, 1500, "PayPal", "thief@example.com"), true},
      {"another player", otherPlayer, false},
      {"another item", ReviewBody("g1", 2000, 2500), false},
      {"another balance", ReviewBody("g0", 1000, 1600), false},
      {"counters moved on since", laterCounters, false},
  };
  size_t rows = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto [code, id] = Send(c.review);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(id == first.second, c.same);
    rows += c.same ? 0 : 1;
    EXPECT_EQ(StoredReviews().size(), rows);
  }
}

TEST_F(Reviews, RefusalsAndBadRequestsStoreNothing) {
  struct Refusal {
    const char* name;
    nlohmann::ordered_json review;
    int code;
  };
  const std::vector<Refusal> refusals{
      {"currency without rules", ReviewBody("g0", 1000, 1500, "Gems"), 1001},
      {"item not in the rules", ReviewBody("g9", 1000, 1500), 2001},
      {"value lower than the rules", ReviewBody("g0", 999, 1500), 2002},
      {"value higher than the rules", ReviewBody("g0", 1001, 1500), 2002},
      {"balance one cent short", ReviewBody("g1", 2000, 1999), 2003},
      {"negative balance", ReviewBody("g0", 1000, -5000), 2003},
      {"no address", ReviewBody("g0", 1000, 1500, "PayPal", " "), 2004},
  };
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(r.name);
    const auto [code, id] = Send(r.review);
    EXPECT_EQ(code, r.code);
    EXPECT_EQ(id, "");
  }
  // A good review that is not signed by the game, and a body that is not a review at all.
  const std::string good = ReviewBody("g0", 1000, 1500).dump(), unreadable = "{\"cash_info\":";
  struct BadRequest {
    const char* name;
    const std::string& body;
    std::optional<std::string> sign;
    int status;
  };
  const BadRequest badRequests[] = {
      {"unsigned", good, std::nullopt, 401},
      {"signed with another key", good, rules::Signature::Of(good, "asdfghjklzxcvb"), 401},
      {"not JSON", unreadable, rules::Signature::Of(unreadable, KEY), 400},
  };
  for (const BadRequest& b : badRequests) {
    SCOPED_TRACE(b.name);
    const auto res = Post(REVIEW_PATH, b.body, b.sign ? &*b.sign : nullptr);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, b.status) << res->body;
    EXPECT_EQ(res->body.find("review_id"), std::string::npos);
  }
  EXPECT_TRUE(StoredReviews().empty());
}

TEST_F(Reviews, StoredReviewsOutliveTheServer) {
  const auto before = Send(ReviewBody("g0", 1000, 1500));
  server->Stop();
  ASSERT_TRUE(server->Start(0)) << server->Error();
  client = ClientOf(server->Port());
  const auto after = Send(ReviewBody("g2", 5000, 6000));
  ASSERT_EQ(StoredReviews().size(), 2u);
  EXPECT_EQ(StoredReviews()[0].substr(0, 32), before.second);
  EXPECT_EQ(StoredReviews()[1].substr(0, 32), after.second);
}

// A review the database did not keep must not reach the game as accepted.
TEST_F(Reviews, AReviewThatCannotBeStoredIsAFailureNotAnAcceptance) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(DbPath().c_str(), &db), SQLITE_OK);
  sqlite3_stmt* drop = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "DROP TABLE reviews", -1, &drop, nullptr), SQLITE_OK);
  EXPECT_EQ(sqlite3_step(drop), SQLITE_DONE);
  sqlite3_finalize(drop);
  sqlite3_close(db);

  const auto res = PostSigned(REVIEW_PATH, ReviewBody("g0", 1000, 1500).dump());
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 500);
  EXPECT_EQ(nlohmann::json::parse(res->body)["state"]["code"], 500);
  EXPECT_EQ(res->body.find("review_id"), std::string::npos);
}

}  // namespace
