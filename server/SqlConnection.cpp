/*
 * Chooses the database backend by the form of the location, and writes value lists as PostgreSQL
 * array text. PostgreSQL locations go to the opener that AcceptPostgres stored, so that call must
 * come before the first such Open.
 */
#include "server/SqlConnection.h"

#include "server/SqliteConnection.h"

namespace rules {

bool SqlConnection::IsPostgres(const std::string& location) {
  return location.starts_with("postgresql://") || location.starts_with("postgres://");
}

namespace {
SqlConnection::PostgresOpener& Postgres() {
  // Set up on first use, so AcceptPostgres also works during another file's static initialization.
  static SqlConnection::PostgresOpener opener = nullptr;
  return opener;
}
}  // namespace

void SqlConnection::AcceptPostgres(PostgresOpener open) { Postgres() = open; }

std::unique_ptr<SqlConnection> SqlConnection::Open(const std::string& location, std::string& error) {
  if (!IsPostgres(location)) return SqliteConnection::Open(location, error);
  if (!Postgres()) {
    error = "this program keeps its store in SQLite files only";
    return nullptr;
  }
  return Postgres()(location, error);
}

std::string SqlConnection::ArrayText(const std::vector<SqlValue>& values) {
  std::string text = "{";
  for (const SqlValue& value : values) {
    // Size 1 means only the brace is there, so the first value gets no comma; an empty list gives
    // {}.
    if (text.size() > 1) text += ',';
    if (const auto* number = std::get_if<int64_t>(&value)) {
      text += std::to_string(*number);
      continue;
    }
    // Quoted, so that commas, braces, blanks and the word NULL are only text.
    text += '"';
    for (const char c : std::get<std::string>(value)) {
      if (c == '"' || c == '\\') text += '\\';
      text += c;
    }
    text += '"';
  }
  return text + "}";
}

}  // namespace rules
