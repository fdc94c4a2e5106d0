#pragma once
// One connection to the review store's database, SQLite or PostgreSQL, behind the few calls the
// store needs, so that its queries and migrations are written once for both. Statements take
// "$1"-style parameters and are always prepared; values are never spliced into SQL text.
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace rules {

using SqlValue = std::variant<int64_t, std::string>;
using SqlRow = std::vector<std::optional<std::string>>;  // a NULL column reads as nothing

struct SqlResult {
  std::vector<SqlRow> rows;
  int64_t changed = 0;  // rows an INSERT, UPDATE or DELETE touched
};

// An integer column as a number, 0 for NULL; both backends hand every value over as text.
inline int64_t SqlInteger(const std::optional<std::string>& column) { return column ? std::stoll(*column) : 0; }

// What a failed statement throws; the store catches it at its edge and reports the text.
class SqlError : public std::runtime_error {
 public:
  enum class Kind { Other, Unique };
  SqlError(const std::string& what, Kind kind = Kind::Other) : std::runtime_error(what), kind(kind) {}
  Kind kind;
};

class SqlConnection {
 public:
  enum class Dialect { Sqlite, Postgres };

  // "postgresql://…" (or "postgres://…") opens PostgreSQL; anything else is a SQLite file
  // (":memory:" for a database that lives with the connection).
  static std::unique_ptr<SqlConnection> Open(const std::string& location, std::string& error);
  static bool IsPostgres(const std::string& location);
  // How "postgresql://" locations open, given by the PostgreSQL connection's library to the
  // programs that link it; without one, Open answers such a location with an error.
  using PostgresOpener = std::unique_ptr<SqlConnection> (*)(const std::string& url, std::string& error);
  static void AcceptPostgres(PostgresOpener open);

  // The values as one PostgreSQL array in its text form ({1,2} or {"a","b"}), for a parameter
  // cast to an array type: a statement that takes a whole batch at once.
  static std::string ArrayText(const std::vector<SqlValue>& values);

  virtual ~SqlConnection() = default;
  virtual Dialect Kind() const = 0;
  // One statement. Throws SqlError.
  virtual SqlResult Run(const std::string& sql, const std::vector<SqlValue>& params = {}) = 0;
  // Several statements separated by ';', without parameters (migrations). Throws SqlError.
  virtual void RunScript(const std::string& sql) = 0;
};

// BEGIN at construction, ROLLBACK unless Commit() was reached: a thrown statement undoes the rest.
class SqlTransaction {
 public:
  // `begin` may ask for more, as SQLite's "BEGIN IMMEDIATE" does for the write lock.
  explicit SqlTransaction(SqlConnection& connection, const char* begin = "BEGIN") : connection(connection) {
    connection.Run(begin);
  }
  ~SqlTransaction() {
    if (open) {
      try {
        connection.Run("ROLLBACK");
      } catch (const SqlError&) {
        // The connection is gone; nothing was committed either way.
      }
    }
  }
  SqlTransaction(const SqlTransaction&) = delete;
  SqlTransaction& operator=(const SqlTransaction&) = delete;
  void Commit() {
    connection.Run("COMMIT");
    open = false;
  }

 private:
  SqlConnection& connection;
  bool open = true;
};

}  // namespace rules
