#pragma once
// The review store's database for a test, in SQLite or in PostgreSQL: the same tests run
// against both (INSTANTIATE_TEST_SUITE_P over Backend). PostgreSQL is a throwaway cluster of
// the test program's own, started at its first use, with a new database for every test.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "server/OperatorAccounts.h"
#include "server/ReviewDatabase.h"
#include "server/TestWithDir.h"
#include "support/PostgresCluster.h"

enum class Backend { Sqlite, Postgres };

inline std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
  return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
}

class StoreBackendTest : public TestWithDir, public ::testing::WithParamInterface<Backend> {
 public:
  static constexpr int64_t NOW_MS = 1800000000000;  // 2027-01-15 08:00 UTC

 protected:
  void SetUp() override {
    TestWithDir::SetUp();
    std::filesystem::create_directories(dir);
    if (GetParam() == Backend::Postgres) {
      static PostgresCluster cluster;  // one per test program, stopped when it exits
      static const bool started = cluster.Start();
      ASSERT_TRUE(started) << cluster.Error();
      location = cluster.NewDatabase();
      ASSERT_FALSE(location.empty()) << cluster.Error();
    } else {
      location = (dir / "rules.db").string();
    }
    std::string error;
    database = rules::ReviewDatabase::Open(location, NOW_MS, error);
    ASSERT_TRUE(database) << error;
  }
  void TearDown() override {
    database.reset();
    TestWithDir::TearDown();
  }

  // An operator in the store, as `pipmerge-rules operator add` leaves one.
  void AddOperator(const std::string& name, const std::string& password) {
    std::string error;
    ASSERT_TRUE(rules::OperatorAccounts(database).Set(name, password, NOW_MS, error)) << error;
  }

  std::string location;
  std::shared_ptr<rules::ReviewDatabase> database;
};
