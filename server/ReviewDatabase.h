#pragma once
// The review store's database, migrated to the current schema, behind one connection that the
// review writer, the operators' desk and the operator accounts take turns on.
#include "server/SqlConnection.h"

#include <memory>
#include <mutex>
#include <string>

namespace rules {

class ReviewDatabase {
 public:
  // `location` as for SqlConnection::Open. Nothing, with `error`, when it cannot be opened or
  // migrated.
  static std::shared_ptr<ReviewDatabase> Open(const std::string& location, int64_t nowMs, std::string& error);

  // Runs `work` with the connection to itself.
  template <class Work>
  auto Use(Work&& work) {
    const std::lock_guard lock(mutex);
    return work(*connection);
  }
  SqlConnection::Dialect Kind() const { return kind; }
  // How a write transaction begins: SQLite takes its write lock at once, so two writers never
  // meet half-way and fail.
  const char* BeginWrite() const { return kind == SqlConnection::Dialect::Sqlite ? "BEGIN IMMEDIATE" : "BEGIN"; }

 private:
  ReviewDatabase(std::unique_ptr<SqlConnection> connection)
      : connection(std::move(connection)), kind(this->connection->Kind()) {}

  std::mutex mutex;
  std::unique_ptr<SqlConnection> connection;
  SqlConnection::Dialect kind;
};

}  // namespace rules
