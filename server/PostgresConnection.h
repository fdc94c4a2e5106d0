#pragma once
// The review store's database in PostgreSQL through libpqxx, shared by several server processes.
// Each statement is prepared on the connection at its first use and run as prepared after. Its
// own library (rules-postgres): a program that links it opens "postgresql://" locations.
#include "server/SqlConnection.h"

#include <map>

namespace rules {

class PostgresConnection : public SqlConnection {
 public:
  // `url` is a libpq connection URI ("postgresql://user@host/db", "postgresql:///db?host=/run/pg").
  static std::unique_ptr<PostgresConnection> Open(const std::string& url, std::string& error);
  ~PostgresConnection() override;

  Dialect Kind() const override { return Dialect::Postgres; }
  SqlResult Run(const std::string& sql, const std::vector<SqlValue>& params = {}) override;
  void RunScript(const std::string& sql) override;

 private:
  PostgresConnection() = default;

  struct Session;  // libpqxx's connection, kept out of this header
  std::unique_ptr<Session> session;
  std::map<std::string, std::string> prepared;  // statement text → its name on the connection
};

}  // namespace rules
