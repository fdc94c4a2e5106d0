// Cash-out reviews: which are accepted, what is kept of them, and that refusals keep nothing.
#include <optional>
#include <regex>
#include <set>
#include <string>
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
  const auto second = Send(ReviewBody("g0", 1000, 1500));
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
                                 second.second + "|g0|1000|1500|player@example.com|" + when,
                                 exact.second + "|g3|10000|10000|player@example.com|" + when,
                             }));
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
  client = std::make_unique<httplib::Client>("127.0.0.1", server->Port());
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
