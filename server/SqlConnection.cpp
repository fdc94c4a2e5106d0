/*
 * Chooses the database backend by the location's prefix and leaves opening and error reporting to
 * it.
 */
#include "server/SqlConnection.h"

#include "server/PostgresConnection.h"
#include "server/SqliteConnection.h"

namespace rules {

bool SqlConnection::IsPostgres(const std::string& location) {
  return location.starts_with("postgresql://") || location.starts_with("postgres://");
}

std::unique_ptr<SqlConnection> SqlConnection::Open(const std::string& location, std::string& error) {
  if (IsPostgres(location)) return PostgresConnection::Open(location, error);
  return SqliteConnection::Open(location, error);
}

}  // namespace rules
