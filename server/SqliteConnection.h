#pragma once
// The review store's database in one SQLite file (its user's alone, with its log): write-ahead
// log, every commit synced, each statement prepared once and kept.
#include "server/SqlConnection.h"

#include <map>

struct sqlite3;
struct sqlite3_stmt;

namespace rules {

class SqliteConnection : public SqlConnection {
 public:
  static std::unique_ptr<SqliteConnection> Open(const std::string& path, std::string& error);
  ~SqliteConnection() override;

  Dialect Kind() const override { return Dialect::Sqlite; }
  SqlResult Run(const std::string& sql, const std::vector<SqlValue>& params = {}) override;
  void RunScript(const std::string& sql) override;

 private:
  SqliteConnection() = default;
  sqlite3_stmt* Prepared(const std::string& sql);
  [[noreturn]] void Fail(int code) const;

  sqlite3* db = nullptr;
  std::map<std::string, sqlite3_stmt*> statements;
};

}  // namespace rules
