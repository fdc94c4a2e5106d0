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
  // Another connection to the same store, for work that must not wait its turn on the shared
  // one (the review writers on PostgreSQL); nothing for a store in memory, which lives only in
  // the shared connection, or when it cannot be opened.
  std::unique_ptr<SqlConnection> Connect() const;
  // How a write transaction begins: SQLite takes its write lock at once, so two writers never
  // meet half-way and fail.
  const char* BeginWrite() const { return kind == SqlConnection::Dialect::Sqlite ? "BEGIN IMMEDIATE" : "BEGIN"; }

 private:
  ReviewDatabase(std::unique_ptr<SqlConnection> connection, std::string location)
      : connection(std::move(connection)), kind(this->connection->Kind()), location(std::move(location)) {}

  std::mutex mutex;
  std::unique_ptr<SqlConnection> connection;
  SqlConnection::Dialect kind;
  std::string location;
};

}  // namespace rules
