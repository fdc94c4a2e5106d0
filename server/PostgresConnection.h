#pragma once
// The review store's database in PostgreSQL through libpqxx, shared by several server processes.
#include "server/SqlConnection.h"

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
};

}  // namespace rules
