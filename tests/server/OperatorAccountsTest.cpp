// The operators' login limits in the store, on SQLite and on PostgreSQL: a burst of parallel
// guesses, through one connection or through several as several server processes have, gets
// five passwords checked and no more; the store keeps only the attempts a lock can still need,
// and a name no operator can have never reaches it.
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "server/OperatorAccounts.h"
#include "server/StoreBackend.h"

namespace {

using R = rules::OperatorAccounts::LoginResult;
constexpr const char* PASSWORD = "correct horse battery";
constexpr int64_t LOCK_MS = rules::OperatorAccounts::LOCK_MS;

class OperatorLogins : public StoreBackendTest {
 protected:
  void SetUp() override {
    StoreBackendTest::SetUp();
    if (database) AddOperator("alice", PASSWORD);
  }

  int64_t Attempts(const std::string& where = "1 = 1") {
    return database->Use([&](rules::SqlConnection& db) {
      return rules::SqlInteger(db.Run("SELECT COUNT(*) FROM login_attempts WHERE " + where).rows[0][0]);
    });
  }
};

TEST_P(OperatorLogins, ABurstOfGuessesGetsFivePasswordsCheckedThroughOneConnectionOrSeveral) {
  constexpr int GUESSES = 200;
  constexpr int PARALLEL = 16;
  for (const int connections : {1, 2, 8}) {
    SCOPED_TRACE(connections);
    // Each connection is a server process of its own on the store.
    std::vector<std::unique_ptr<rules::OperatorAccounts>> servers;
    for (int c = 0; c < connections; ++c) {
      std::string error;
      auto opened = c == 0 ? database : rules::ReviewDatabase::Open(location, NOW_MS, error);
      ASSERT_TRUE(opened) << error;
      servers.push_back(std::make_unique<rules::OperatorAccounts>(opened));
    }
    const std::string name = "alice";
    std::atomic<int> next{0}, wrong{0}, locked{0}, other{0};
    std::vector<std::thread> guessers;
    for (int t = 0; t < PARALLEL; ++t) {
      guessers.emplace_back([&, t] {
        for (int guess = next++; guess < GUESSES; guess = next++) {
          rules::OperatorSession session;
          const R result = servers[t % connections]->Login(name, "guess" + std::to_string(guess), NOW_MS, session);
          (result == R::Wrong ? wrong : result == R::Locked ? locked : other)++;
        }
      });
    }
    for (auto& guesser : guessers) guesser.join();
    EXPECT_EQ(wrong, rules::OperatorAccounts::MAX_FAILURES);
    EXPECT_EQ(locked, GUESSES - rules::OperatorAccounts::MAX_FAILURES);
    EXPECT_EQ(other, 0);
    rules::OperatorSession session;
    EXPECT_EQ(servers.back()->Login(name, PASSWORD, NOW_MS + 1, session), R::Locked);
    EXPECT_EQ(servers.front()->Login(name, PASSWORD, NOW_MS + rules::OperatorAccounts::LOCK_MS, session), R::Ok);
    std::string error;
    ASSERT_TRUE(servers.front()->Unlock(name, error)) << error;
  }
}

TEST_P(OperatorLogins, TheStoreKeepsOnlyTheAttemptsALockCanStillNeed) {
  rules::OperatorAccounts accounts(database);
  rules::OperatorSession session;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(accounts.Login("ghost", "guess", NOW_MS + i, session), R::Wrong);
  EXPECT_EQ(Attempts("name = 'ghost'"), 5);
  // A window later the unknown name is still locked, as a real one would be.
  EXPECT_EQ(accounts.Login("ghost", "guess", NOW_MS + LOCK_MS, session), R::Locked);
  EXPECT_EQ(accounts.Login("alice", "wrong", NOW_MS + LOCK_MS, session), R::Wrong);
  EXPECT_EQ(Attempts(), 6);
  // Two windows after them, the next attempt of any name clears them.
  EXPECT_EQ(accounts.Login("alice", "wrong", NOW_MS + 4 + 2 * LOCK_MS, session), R::Wrong);
  EXPECT_EQ(Attempts("name = 'ghost'"), 0);
  EXPECT_EQ(Attempts(), 2);
  // A right password is no failure: it leaves no row.
  EXPECT_EQ(accounts.Login("alice", PASSWORD, NOW_MS + 5 + 2 * LOCK_MS, session), R::Ok);
  EXPECT_EQ(Attempts(), 2);
}

TEST_P(OperatorLogins, ANameNoOperatorCanHaveIsRefusedWithoutTheStore) {
  rules::OperatorAccounts accounts(database);
  rules::OperatorSession session;
  // Without its table, the store fails every login it is asked about.
  database->Use([](rules::SqlConnection& db) { db.Run("ALTER TABLE login_attempts RENAME TO login_attempts_gone"); });
  const struct {
    const char* name;
    std::string who;
    R result;
  } cases[]{
      {"65 characters", std::string(65, 'a'), R::Wrong},
      {"3,000 characters", std::string(3000, 'a'), R::Wrong},
      {"a blank", "al ice", R::Wrong},
      {"empty", "", R::Wrong},
      {"64 characters goes to the store", std::string(64, 'a'), R::Failed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(accounts.Login(c.who, "guess", NOW_MS, session), c.result);
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, OperatorLogins, ::testing::Values(Backend::Sqlite, Backend::Postgres), BackendName);

}  // namespace
