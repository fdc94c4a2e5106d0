/*
 * Opens a store and hands it out only once its migrations have applied, and opens further
 * connections to the same location without migrating again.
 */
#include "server/ReviewDatabase.h"

#include "server/Migrations.h"

namespace rules {

std::shared_ptr<ReviewDatabase> ReviewDatabase::Open(const std::string& location, int64_t nowMs, std::string& error) {
  auto connection = SqlConnection::Open(location, error);
  if (!connection || !Migrations::Apply(*connection, nowMs, error)) return nullptr;
  return std::shared_ptr<ReviewDatabase>(new ReviewDatabase(std::move(connection), location));
}

std::unique_ptr<SqlConnection> ReviewDatabase::Connect() const {
  // Opening it again would give a separate, empty database.
  if (location == ":memory:") return nullptr;
  std::string error;
  return SqlConnection::Open(location, error);
}

}  // namespace rules
