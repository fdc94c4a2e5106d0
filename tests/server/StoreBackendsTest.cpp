// The review store's behaviour, the same on SQLite and on PostgreSQL: replays kept once, the
// review states and their audit, the queue's filters and pages, the flags, the operators'
// logins and sessions, and the schema's migrations.
#include <future>
#include <string>
#include <vector>

#include "server/Migrations.h"
#include "server/OperatorAccounts.h"
#include "server/ReviewDesk.h"
#include "server/ReviewStore.h"
#include "server/StoreBackend.h"

namespace {

using rules::ReviewFilter;

// Runs the review store, the operators' desk and the operator accounts against a real database,
// once for each backend. Reviews go in through ReviewStore and are read, filtered, flagged and
// moved between states through ReviewDesk, and both share the one database that the base fixture
// opens. Time is passed in as an argument throughout, so days, locks and session ends are tested
// to the millisecond without waiting. The last test stands apart: it builds an old SQLite file by
// hand and opens it.
constexpr int64_t DAY_MS = 24LL * 60 * 60 * 1000;

// Takes as parameters what the tests vary and fixes the rest, so two calls with equal arguments
// give identical reviews, which the store counts as replays.
rules::CashReview Review(const std::string& puid, const std::string& email, const std::string& item, int64_t value,
                         int64_t amount, const std::string& counters = "{}") {
  rules::CashReview r;
  r.gameId = "gamdid";
  r.pn = "com.pipmerge.game";
  r.puid = puid;
  r.currency = "PayPal";
  r.system = "android";
  r.amount = amount;
  r.paypalAccount = "paypal_account";
  r.email = email;
  r.itemName = item;
  r.itemValue = value;
  r.configVersion = "pipmerge-default-1";
  r.achievement = counters;
  return r;
}

class Store : public StoreBackendTest {
 protected:
  void SetUp() override {
    StoreBackendTest::SetUp();
    // A failed ASSERT in the base SetUp leaves only that function, so this one still runs and must
    // not build on a null database.
    if (!database) return;
    store = std::make_unique<rules::ReviewStore>(database);
    // The limit is in cents a day for each currency: 5000 is the $50.00 that the balance flag
    // quotes.
    desk = std::make_unique<rules::ReviewDesk>(database, std::map<std::string, int64_t>{{"PayPal", 5000}});
  }
  void TearDown() override {
    // Both were built on the shared database, so they go before the base class lets go of it and
    // cleans up.
    store.reset();
    desk.reset();
    StoreBackendTest::TearDown();
  }

  // Stores a review as received at the given time and returns its id, which is the first one's id
  // for a replay. A failure is recorded and gives an empty string.
  std::string Add(const rules::CashReview& review, int64_t at = NOW_MS) {
    const rules::ReviewOutcome added = store->Add(review, "{}", at);
    EXPECT_TRUE(added.id) << added.error;
    return added.id.value_or("");
  }
  int64_t Count(const ReviewFilter& filter = {}) {
    int64_t total = 0;
    // A page of no rows is enough here, because the total counts every match and not just those on
    // the page.
    desk->Queue(filter, 0, 0, total);
    return total;
  }

  std::unique_ptr<rules::ReviewStore> store;
  std::unique_ptr<rules::ReviewDesk> desk;
};

TEST_P(Store, IdenticalReviewsKeepOneRowWhetherInOneBatchOrInMany) {
  const auto review = Review("p1", "a@example.com", "g0", 1000, 1500);
  // Sized once and never grown, since the callbacks hold references to the elements.
  std::vector<std::promise<rules::ReviewOutcome>> together(5);
  for (auto& promise : together) {
    // All five are handed over before any answer is awaited, so they can land in one batch. The
    // five sent by Add further down wait for their answers one at a time.
    store->AddAsync(review, "{}", NOW_MS, [&promise](const rules::ReviewOutcome& o) { promise.set_value(o); });
  }
  std::vector<std::string> ids;
  int replays = 0;
  for (auto& promise : together) {
    // Waiting on every promise also makes sure that no callback still refers to the vector when
    // the test ends.
    const auto outcome = promise.get_future().get();
    ASSERT_TRUE(outcome.id) << outcome.error;
    ids.push_back(*outcome.id);
    replays += outcome.replay ? 1 : 0;
  }
  for (int i = 0; i < 5; ++i) ids.push_back(Add(review));
  for (const std::string& id : ids) EXPECT_EQ(id, ids[0]);
  EXPECT_EQ(replays, 4);
  EXPECT_EQ(Count(), 1);
  const auto kept = desk->Find(ids[0]);
  ASSERT_TRUE(kept);
  // Ten copies were sent: the first made the row, four replays came from the group and five from
  // the single sends, which makes 9.
  EXPECT_EQ(kept->replays, 9);
  EXPECT_EQ(kept->state, "pending");
  EXPECT_EQ(kept->day, "2027-01-15");
}

// Many reviews queued at once, so that batches hold a review and its repeat, and repeats of
// reviews stored before: each review is stored once, under one id, and every repeat is
// answered that id as a replay and counted on it.
TEST_P(Store, RepeatsInsideABatchAndOfKeptReviewsAreStoredOnce) {
  constexpr int FRESH = 100, KEPT = 20;
  std::vector<std::string> keptIds;
  for (int k = 0; k < KEPT; ++k) keptIds.push_back(Add(Review("kept" + std::to_string(k), "k@example.com", "g0", 1000, 1500)));
  // Each fresh review twice, its repeat right after the next one; a kept one now and then.
  std::vector<std::pair<std::string, int>> order;  // puid, and the index of a kept review or -1
  for (int i = 0; i <= FRESH; ++i) {
    if (i < FRESH) order.emplace_back("fresh" + std::to_string(i), -1);
    if (i > 0) order.emplace_back("fresh" + std::to_string(i - 1), -1);
    if (i % 5 == 0 && i / 5 < KEPT) order.emplace_back("kept" + std::to_string(i / 5), i / 5);
  }
  std::vector<std::promise<rules::ReviewOutcome>> outcomes(order.size());
  for (size_t n = 0; n < order.size(); ++n) {
    const std::string email = order[n].second < 0 ? "f@example.com" : "k@example.com";
    store->AddAsync(Review(order[n].first, email, "g0", 1000, 1500), "{}", NOW_MS,
                    [&outcomes, n](const rules::ReviewOutcome& o) { outcomes[n].set_value(o); });
  }
  std::map<std::string, std::vector<rules::ReviewOutcome>> byPlayer;
  for (size_t n = 0; n < order.size(); ++n) byPlayer[order[n].first].push_back(outcomes[n].get_future().get());
  for (const auto& [puid, sent] : byPlayer) {
    SCOPED_TRACE(puid);
    const bool kept = puid.starts_with("kept");
    ASSERT_EQ(sent.size(), kept ? 1u : 2u);
    for (const auto& outcome : sent) ASSERT_TRUE(outcome.id) << outcome.error;
    if (kept) {
      EXPECT_EQ(*sent[0].id, keptIds[std::stoi(puid.substr(4))]);
      EXPECT_TRUE(sent[0].replay);
    } else {
      EXPECT_EQ(*sent[0].id, *sent[1].id);
      EXPECT_NE(sent[0].replay, sent[1].replay);
    }
    const auto row = desk->Find(*sent[0].id);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->replays, 1);
  }
  EXPECT_EQ(Count(), FRESH + KEPT);
}

// A review the database refuses fails alone: the others of its batch, repeats among them, are
// stored once each and answered as they would have been without it.
TEST_P(Store, AReviewTheDatabaseRefusesFailsAloneInItsBatch) {
  database->Use([&](rules::SqlConnection& db) {
    db.RunScript(GetParam() == Backend::Postgres
                     ? "CREATE FUNCTION refuse() RETURNS trigger LANGUAGE plpgsql AS"
                       " $$ BEGIN RAISE EXCEPTION 'refused'; END $$;"
                       "CREATE TRIGGER refuse BEFORE INSERT ON reviews FOR EACH ROW"
                       " WHEN (NEW.puid = 'refused') EXECUTE FUNCTION refuse()"
                     : "CREATE TRIGGER refuse BEFORE INSERT ON reviews WHEN NEW.puid = 'refused'"
                       " BEGIN SELECT RAISE(ABORT, 'refused'); END");
  });
  const std::vector<std::string> order{"p0", "p1", "p0", "refused", "p2", "p1", "p3", "p2", "p3"};
  std::vector<std::promise<rules::ReviewOutcome>> outcomes(order.size());
  for (size_t n = 0; n < order.size(); ++n) {
    store->AddAsync(Review(order[n], "a@example.com", "g0", 1000, 1500), "{}", NOW_MS,
                    [&outcomes, n](const rules::ReviewOutcome& o) { outcomes[n].set_value(o); });
  }
  std::map<std::string, std::vector<rules::ReviewOutcome>> byPlayer;
  for (size_t n = 0; n < order.size(); ++n) byPlayer[order[n]].push_back(outcomes[n].get_future().get());
  ASSERT_EQ(byPlayer["refused"].size(), 1u);
  EXPECT_FALSE(byPlayer["refused"][0].id);
  EXPECT_NE(byPlayer["refused"][0].error.find("refused"), std::string::npos) << byPlayer["refused"][0].error;
  byPlayer.erase("refused");
  for (const auto& [puid, sent] : byPlayer) {
    SCOPED_TRACE(puid);
    ASSERT_TRUE(sent[0].id && sent[1].id) << sent[0].error << sent[1].error;
    EXPECT_EQ(*sent[0].id, *sent[1].id);
    EXPECT_NE(sent[0].replay, sent[1].replay);
    EXPECT_EQ(desk->Find(*sent[0].id)->replays, 1);
  }
  EXPECT_EQ(Count(), 4);
}

TEST_P(Store, StatesMoveOnlyForwardAndEveryChangeIsAudited) {
  const std::string id = Add(Review("p1", "a@example.com", "g0", 1000, 1500));
  struct Step {
    const char* name;
    const char* from;
    const char* to;
    const char* note;
    bool done;
    const char* stateAfter;
  };
  // The steps build on each other: each starts from the state the one before left. The second
  // column is the state the caller believes in, so "pending" is refused once the review is
  // approved. A refusal needs a reason and a payment needs a reference, and a note of blanks
  // counts as none.
  const Step steps[]{
      {"paid before approval", "pending", "paid", "PAY-1", false, "pending"},
      {"refused without a reason", "pending", "refused", "  ", false, "pending"},
      {"approved", "pending", "approved", "", true, "approved"},
      {"approved again from a stale page", "pending", "approved", "", false, "approved"},
      {"refused once approved", "approved", "refused", "too late", false, "approved"},
      {"paid without a reference", "approved", "paid", "", false, "approved"},
      {"paid", "approved", "paid", "PAY-1", true, "paid"},
      {"back to pending", "paid", "pending", "", false, "paid"},
  };
  int64_t at = NOW_MS;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    std::string error;
    // Each step gets a later time, so the order of the audit entries can be checked.
    EXPECT_EQ(desk->Change(id, s.from, s.to, "alice", s.note, ++at, error), s.done) << error;
    EXPECT_EQ(s.done, error.empty()) << error;
    EXPECT_EQ(desk->Find(id)->state, s.stateAfter);
  }
  EXPECT_EQ(desk->Find(id)->payoutRef, "PAY-1");
  const auto audit = desk->Audit(id);
  // Only the two steps that succeeded left an entry, and the newest comes first. The payment
  // reference is kept as the entry's reason.
  ASSERT_EQ(audit.size(), 2u);
  EXPECT_EQ(audit[0].from + ">" + audit[0].to + " " + audit[0].reason + " " + audit[0].operatorName, "approved>paid PAY-1 alice");
  EXPECT_EQ(audit[1].from + ">" + audit[1].to, "pending>approved");
  EXPECT_LT(audit[1].atMs, audit[0].atMs);

  const std::string other = Add(Review("p2", "b@example.com", "g0", 1000, 1500));
  std::string error;
  EXPECT_TRUE(desk->Change(other, "pending", "refused", "bob", "address belongs to a known fraud ring", at, error)) << error;
  EXPECT_EQ(desk->Find(other)->refusalReason, "address belongs to a known fraud ring");
  // An empty id asks for the audit of all reviews: two entries for the first and one for the
  // other.
  EXPECT_EQ(desk->Audit("").size(), 3u);

  // Nobody edits the audit, not even with the database's own statements.
  database->Use([](rules::SqlConnection& db) {
    EXPECT_THROW(db.Run("UPDATE audit SET operator = 'mallory'"), rules::SqlError);
    EXPECT_THROW(db.Run("DELETE FROM audit"), rules::SqlError);
  });
  EXPECT_EQ(desk->Audit("").size(), 3u);
}

TEST_P(Store, TheQueueFiltersPagesAndExports) {
  // One review a day from 2027-01-15 to 2027-01-21. Player p0 has numbers 0, 3 and 6, address a1
  // has 1, 3 and 5, and offer g1 has 5 and 6.
  for (int i = 0; i < 7; ++i) Add(Review("p" + std::to_string(i % 3), "a" + std::to_string(i % 2) + "@example.com", i < 5 ? "g0" : "g1", i < 5 ? 1000 : 2000, 5000 + i), NOW_MS + i * DAY_MS);
  std::string error;
  int64_t total = 0;
  // The queue lists the newest first, so this is review 6, the only one that gets approved.
  const std::string newest = desk->Queue({}, 0, 1, total)[0].reviewId;
  ASSERT_TRUE(desk->Change(newest, "pending", "approved", "alice", "", NOW_MS, error)) << error;
  struct Case {
    const char* name;
    ReviewFilter filter;
    int64_t count;
  };
  // Both day limits are inclusive: from 2027-01-20 leaves reviews 5 and 6, and up to 2027-01-16
  // leaves 0 and 1. Filters combine with "and", so p0 at address a0 leaves 0 and 6. The last
  // address is compared as plain text and matches nothing.
  const Case cases[]{
      {"everything", {}, 7},
      {"state", {.state = "approved"}, 1},
      {"player", {.player = "p0"}, 3},
      {"address", {.address = "a1@example.com"}, 3},
      {"offer", {.offer = "g1"}, 2},
      {"from a day", {.fromDay = "2027-01-20"}, 2},
      {"up to a day", {.toDay = "2027-01-16"}, 2},
      {"a day", {.fromDay = "2027-01-17", .toDay = "2027-01-17"}, 1},
      {"two at once", {.player = "p0", .address = "a0@example.com"}, 2},
      {"an address nobody uses", {.address = "' OR 1=1 --"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Count(c.filter), c.count);
    const std::string csv = desk->ExportCsv(c.filter);
    // The export has a header line and one line for each review, so 7 matches give 8 line ends.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), c.count + 1) << csv;
  }
  const auto first = desk->Queue({}, 0, 3, total);
  // The offset counts rows, not pages: skipping 6 of 7 leaves one row, though three were asked
  // for.
  const auto last = desk->Queue({}, 6, 3, total);
  ASSERT_EQ(first.size(), 3u);
  ASSERT_EQ(last.size(), 1u);
  EXPECT_EQ(first[0].reviewId, newest);
  EXPECT_GT(first[0].receivedMs, first[1].receivedMs);
  EXPECT_EQ(last[0].receivedMs, NOW_MS);
}

// The queue's total by state is kept, not counted: it must stay the count of the reviews
// through batches written at once (with repeats), a second store on the same database, state
// changes and a change that is refused.
TEST_P(Store, TheQueueTotalsStayTheCountOfTheReviews) {
  std::string error;
  auto second = rules::ReviewDatabase::Open(location, NOW_MS, error);
  ASSERT_TRUE(second) << error;
  {
    rules::ReviewStore other(second);
    std::vector<std::promise<rules::ReviewOutcome>> outcomes(60);
    for (int n = 0; n < 60; ++n) {
      rules::ReviewStore& into = n % 2 ? other : *store;
      into.AddAsync(Review("p" + std::to_string(n % 40), "a@example.com", "g0", 1000, 1500), "{}", NOW_MS,
                    [&outcomes, n](const rules::ReviewOutcome& o) { outcomes[n].set_value(o); });
    }
    for (auto& outcome : outcomes) ASSERT_TRUE(outcome.get_future().get().id);
  }
  int64_t total = 0;
  const auto reviews = desk->Queue({}, 0, 40, total);
  ASSERT_EQ(reviews.size(), 40u);
  for (int n = 0; n < 12; ++n) {
    const std::string to = n < 8 ? "approved" : "refused";
    ASSERT_TRUE(desk->Change(reviews[n].reviewId, "pending", to, "alice", "a reason", NOW_MS, error)) << error;
  }
  for (int n = 0; n < 3; ++n) ASSERT_TRUE(desk->Change(reviews[n].reviewId, "approved", "paid", "alice", "ref", NOW_MS, error));
  EXPECT_FALSE(desk->Change(reviews[0].reviewId, "pending", "approved", "alice", "", NOW_MS, error));
  for (const std::string state : {"", "pending", "approved", "refused", "paid"}) {
    SCOPED_TRACE(state);
    const int64_t counted = database->Use([&](rules::SqlConnection& db) {
      return rules::SqlInteger(state.empty() ? db.Run("SELECT COUNT(*) FROM reviews").rows[0][0]
                                             : db.Run("SELECT COUNT(*) FROM reviews WHERE state = $1", {state}).rows[0][0]);
    });
    EXPECT_EQ(Count({.state = state}), counted);
  }
  EXPECT_EQ(Count(), 40);
  EXPECT_EQ(Count({.state = "pending"}), 28);
  EXPECT_EQ(Count({.state = "approved"}), 5);
}

TEST_P(Store, ReviewsAreFlaggedForWhatAnOperatorShouldLookAt) {
  const std::string plain = Add(Review("honest", "honest@example.com", "g0", 1000, 1500));
  // One address, two players.
  Add(Review("p1", "shared@example.com", "g0", 1000, 1500), NOW_MS - 5 * DAY_MS);
  // The other player used the address five days before, so the flag does not depend on both
  // reviews falling on one day.
  const std::string shared = Add(Review("p2", "shared@example.com", "g0", 1000, 1500));
  // Four cash-outs in a day.
  std::string busy;
  // The amounts fall from 9000 to 6000 by the 1000 cashed out each time, so the balance never
  // rises and only the number of reviews is flagged.
  for (int i = 0; i < 4; ++i) busy = Add(Review("busy", "busy@example.com", "g0", 1000, 9000 - i * 1000), NOW_MS + i);
  // 1500 - 1000 left 500; a day later the game reports 9000: 8500 in a day, gifts pay 5000.
  Add(Review("riser", "riser@example.com", "g0", 1000, 1500), NOW_MS - DAY_MS);
  const std::string rose = Add(Review("riser", "riser@example.com", "g0", 1000, 9000));
  // Within the limit over three days.
  Add(Review("slow", "slow@example.com", "g0", 1000, 1500), NOW_MS - 3 * DAY_MS);
  // The same rise of 8500 as above, but three days allow 3 * 5000 = 15000.
  const std::string slow = Add(Review("slow", "slow@example.com", "g0", 1000, 9000));
  const std::string replayed = Add(Review("again", "again@example.com", "g0", 1000, 1500));
  Add(Review("again", "again@example.com", "g0", 1000, 1500));

  // The whole list of flags is compared, so a flag too many fails a case as surely as a missing
  // one.
  const struct {
    const char* name;
    std::string id;
    std::vector<std::string> flags;
  } cases[]{
      {"nothing odd", plain, {}},
      {"shared address", shared, {"address used by 2 players"}},
      {"many a day", busy, {"4 reviews from this player on 2027-01-15"}},
      {"balance rose too fast", rose, {"balance rose $85.00 in 1 day, more than gifts pay ($50.00 a day)"}},
      {"balance rose slowly", slow, {}},
      {"replay", replayed, {"1 replay turned away"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(desk->Find(c.id)->flags, c.flags);
  }
  EXPECT_EQ(desk->AddressPlayers("shared@example.com"), (std::vector<std::string>{"p1", "p2"}));
  EXPECT_EQ(desk->PlayerReviews("busy").size(), 4u);
}

TEST_P(Store, FiveFailedLoginsLockANameForFifteenMinutes) {
  rules::OperatorAccounts accounts(database);
  std::string error;
  ASSERT_TRUE(accounts.Set("alice", "correct horse battery", NOW_MS, error)) << error;
  // Both refusals leave the first password in force, as the first attempt below shows.
  EXPECT_FALSE(accounts.Set("alice", "short", NOW_MS, error));
  EXPECT_FALSE(accounts.Set("al ice", "correct horse battery", NOW_MS, error));
  using R = rules::OperatorAccounts::LoginResult;
  rules::OperatorSession session;
  const struct {
    const char* name;
    const char* who;
    const char* password;
    int64_t at;
    R result;
  } attempts[]{
      {"right", "alice", "correct horse battery", NOW_MS, R::Ok},
      {"wrong 1", "alice", "wrong", NOW_MS + 1, R::Wrong},
      {"wrong 2", "alice", "wrong", NOW_MS + 2, R::Wrong},
      {"wrong 3", "alice", "wrong", NOW_MS + 3, R::Wrong},
      {"wrong 4", "alice", "wrong", NOW_MS + 4, R::Wrong},
      {"wrong 5 locks", "alice", "wrong", NOW_MS + 5, R::Wrong},
      {"right while locked", "alice", "correct horse battery", NOW_MS + 6, R::Locked},
      {"still locked a moment before the end", "alice", "correct horse battery", NOW_MS + 5 + 15 * 60 * 1000 - 1, R::Locked},
      {"another name is not locked", "bob", "anything", NOW_MS + 7, R::Wrong},
      {"open again", "alice", "correct horse battery", NOW_MS + 5 + 15 * 60 * 1000, R::Ok},
  };
  for (const auto& a : attempts) {
    SCOPED_TRACE(a.name);
    EXPECT_EQ(accounts.Login(a.who, a.password, a.at, session), a.result);
  }
}

TEST_P(Store, SessionsLastEightHoursOrUntilLogout) {
  rules::OperatorAccounts accounts(database);
  std::string error;
  ASSERT_TRUE(accounts.Set("alice", "correct horse battery", NOW_MS, error)) << error;
  rules::OperatorSession first, second;
  ASSERT_EQ(accounts.Login("alice", "correct horse battery", NOW_MS, first), rules::OperatorAccounts::LoginResult::Ok);
  ASSERT_EQ(accounts.Login("alice", "correct horse battery", NOW_MS, second), rules::OperatorAccounts::LoginResult::Ok);
  EXPECT_EQ(first.token.size(), 64u);  // 256 bits
  EXPECT_NE(first.token, second.token);
  EXPECT_NE(first.csrf, second.csrf);
  const int64_t end = NOW_MS + rules::OperatorAccounts::SESSION_MS;
  // A session holds up to the last millisecond before its end and is gone at the end itself.
  ASSERT_TRUE(accounts.Session(first.token, end - 1));
  EXPECT_EQ(accounts.Session(first.token, end - 1)->operatorName, "alice");
  EXPECT_EQ(accounts.Session(first.token, end - 1)->csrf, first.csrf);
  EXPECT_FALSE(accounts.Session(first.token, end));
  accounts.Logout(second.token);
  // This is well within the session's life, so only the logout can have ended it.
  EXPECT_FALSE(accounts.Session(second.token, NOW_MS + 1));
  EXPECT_FALSE(accounts.Session("", NOW_MS));
  // The store keeps no token, only its hash; and a new password ends every session.
  database->Use([&](rules::SqlConnection& db) {
    EXPECT_TRUE(db.Run("SELECT 1 FROM sessions WHERE token_hash = $1", {first.token}).rows.empty());
  });
  rules::OperatorSession third;
  // A fresh login is needed here, because the second session has been logged out.
  ASSERT_EQ(accounts.Login("alice", "correct horse battery", NOW_MS, third), rules::OperatorAccounts::LoginResult::Ok);
  ASSERT_TRUE(accounts.Set("alice", "another horse battery", NOW_MS, error));
  EXPECT_FALSE(accounts.Session(third.token, NOW_MS + 1));
}

TEST_P(Store, MigrationsApplyOnceAndANewerSchemaIsRefused) {
  database->Use([](rules::SqlConnection& db) { EXPECT_EQ(rules::Migrations::Current(db), rules::Migrations::Latest()); });
  const std::string id = Add(Review("p1", "a@example.com", "g0", 1000, 1500));
  // Everything built on the database is released first, so the next Open starts anew from what was
  // stored.
  store.reset();
  desk.reset();
  database.reset();
  std::string error;
  auto again = rules::ReviewDatabase::Open(location, NOW_MS, error);
  ASSERT_TRUE(again) << error;
  again->Use([](rules::SqlConnection& db) {
    // The table has one row for each migration, so a second run of any of them on reopening would
    // show as a higher count.
    EXPECT_EQ(std::stoi(*db.Run("SELECT COUNT(*) FROM schema_migrations").rows[0][0]), rules::Migrations::Latest());
    EXPECT_EQ(*db.Run("SELECT COUNT(*) FROM reviews").rows[0][0], "1");
    // Stands for a schema written by a later program: one version above the highest this one
    // knows.
    db.Run("INSERT INTO schema_migrations (version, applied_ms) VALUES ($1, 0)", {int64_t{rules::Migrations::Latest() + 1}});
  });
  again.reset();
  EXPECT_FALSE(rules::ReviewDatabase::Open(location, NOW_MS, error));
  EXPECT_NE(error.find("newer than this program"), std::string::npos) << error;
}

// Each TEST_P above runs twice, and BackendName puts Sqlite or Postgres in the test's name.
INSTANTIATE_TEST_SUITE_P(Backends, Store, ::testing::Values(Backend::Sqlite, Backend::Postgres), BackendName);

// A SQLite file from before the schema had versions keeps its reviews and gains the rest.
class StoreMigrations : public TestWithDir {};

TEST_F(StoreMigrations, AnUnversionedSqliteFileIsAdopted) {
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "rules.db").string();
  std::string error;
  {
    auto old = rules::SqlConnection::Open(path, error);
    ASSERT_TRUE(old) << error;
    old->RunScript(
        "CREATE TABLE reviews (id INTEGER PRIMARY KEY AUTOINCREMENT, review_id TEXT NOT NULL UNIQUE,"
        " received_ms INTEGER NOT NULL, game_id TEXT NOT NULL, pn TEXT NOT NULL, puid TEXT NOT NULL, idfa TEXT NOT NULL,"
        " currency TEXT NOT NULL, system TEXT NOT NULL, amount INTEGER NOT NULL, paypal_account TEXT NOT NULL,"
        " email TEXT NOT NULL, item_name TEXT NOT NULL, item_value INTEGER NOT NULL, config_version TEXT NOT NULL,"
        " body BLOB NOT NULL);"
        "INSERT INTO reviews VALUES (1, 'old-id', 1700000000123, 'g', 'pn', 'p1', '', 'PayPal', 'android', 1500,"
        " 'paypal_account', 'a@example.com', 'g0', 1000, 'v1', '{}')");
  }
  auto database = rules::ReviewDatabase::Open(path, 0, error);
  ASSERT_TRUE(database) << error;
  rules::ReviewDesk desk(database, {});
  const auto kept = desk.Find("old-id");
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->state, "pending");
  EXPECT_EQ(kept->day, "2023-11-14");
  int64_t total = 0;
  desk.Queue({}, 0, 0, total);
  EXPECT_EQ(total, 1);
}

// A new store is made with 4 KB pages; a file made with another page size keeps it (SQLite
// cannot change it in write-ahead mode) and is served as it is.
TEST_F(StoreMigrations, NewFilesGetFourKilobytePagesAndOldFilesKeepTheirs) {
  std::filesystem::create_directories(dir);
  const auto pageSize = [](rules::SqlConnection& db) { return *db.Run("PRAGMA page_size").rows[0][0]; };
  const std::string fresh = (dir / "fresh.db").string(), old = (dir / "old.db").string();
  std::string error;
  {
    auto made = rules::SqlConnection::Open(old, error);
    ASSERT_TRUE(made) << error;
    made->RunScript("PRAGMA journal_mode=DELETE; PRAGMA page_size=1024; VACUUM; CREATE TABLE kept (x INTEGER)");
    ASSERT_EQ(pageSize(*made), "1024");
  }
  for (const auto& [path, expected] : {std::pair{fresh, "4096"}, std::pair{old, "1024"}}) {
    SCOPED_TRACE(path);
    auto database = rules::ReviewDatabase::Open(path, 0, error);
    ASSERT_TRUE(database) << error;
    rules::ReviewStore store(database);
    rules::CashReview review;
    review.puid = "p1";
    EXPECT_TRUE(store.Add(review, "{}", 1).id);
    database->Use([&](rules::SqlConnection& db) { EXPECT_EQ(pageSize(db), expected); });
  }
}

}  // namespace
