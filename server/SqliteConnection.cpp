#include "server/SqliteConnection.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rules {

namespace {

// The store writes "$1"; SQLite reads "$1" as a named parameter numbered by first appearance,
// which only matches when they appear in order. "?1" is numbered by its digits.
std::string NumberedParameters(const std::string& sql) {
  std::string out = sql;
  for (size_t at = out.find('$'); at != std::string::npos; at = out.find('$', at + 1)) {
    if (at + 1 < out.size() && out[at + 1] >= '0' && out[at + 1] <= '9') out[at] = '?';
  }
  return out;
}

// The store holds players' addresses and bodies: its file is its user's alone, and so are the
// -wal and -shm beside it, which SQLite makes with the file's own mode. Files that an older
// server left open to others are closed to them.
void KeepToItsUser(const std::string& path) {
  if (const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR); fd >= 0) ::close(fd);
  for (const std::string& file : {path, path + "-wal", path + "-shm"}) {
    struct stat st {};
    if (::stat(file.c_str(), &st) == 0 && (st.st_mode & (S_IRWXG | S_IRWXO)) != 0) ::chmod(file.c_str(), S_IRUSR | S_IWUSR);
  }
}

}  // namespace

std::unique_ptr<SqliteConnection> SqliteConnection::Open(const std::string& path, std::string& error) {
  if (path != ":memory:" && !path.empty()) KeepToItsUser(path);
  std::unique_ptr<SqliteConnection> connection(new SqliteConnection());
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(path.c_str(), &connection->db, flags, nullptr) != SQLITE_OK) {
    error = connection->db ? sqlite3_errmsg(connection->db) : "cannot open database";
    return nullptr;
  }
  sqlite3_busy_timeout(connection->db, 5000);
  try {
    // WAL lets other readers (an operator's sqlite3 shell, the tests) look in while we write;
    // FULL syncs the log at every commit, so an answered review survives a power cut.
    // 4 KB pages for a new file (a file keeps the size it was made with): the size of the
    // disk's and the kernel's pages, so the log is written in whole pages of theirs; smaller
    // pages only mean more log frames, each with a header and a checksum, for every batch.
    connection->Run("PRAGMA page_size=4096");
    if (path != ":memory:") connection->Run("PRAGMA journal_mode=WAL");
    connection->Run("PRAGMA synchronous=FULL");
  } catch (const SqlError& e) {
    error = e.what();
    return nullptr;
  }
  return connection;
}

SqliteConnection::~SqliteConnection() {
  for (auto& [sql, statement] : statements) sqlite3_finalize(statement);
  sqlite3_close(db);
}

void SqliteConnection::Fail(int code) const {
  const int detail = sqlite3_extended_errcode(db);
  const bool unique = detail == SQLITE_CONSTRAINT_UNIQUE || detail == SQLITE_CONSTRAINT_PRIMARYKEY;
  throw SqlError(std::string(sqlite3_errmsg(db)) + " (" + std::to_string(code) + ")",
                 unique ? SqlError::Kind::Unique : SqlError::Kind::Other);
}

sqlite3_stmt* SqliteConnection::Prepared(const std::string& sql) {
  if (auto found = statements.find(sql); found != statements.end()) return found->second;
  sqlite3_stmt* statement = nullptr;
  const std::string numbered = NumberedParameters(sql);
  const int rc = sqlite3_prepare_v2(db, numbered.c_str(), -1, &statement, nullptr);
  if (rc != SQLITE_OK) Fail(rc);
  statements.emplace(sql, statement);
  return statement;
}

SqlResult SqliteConnection::Run(const std::string& sql, const std::vector<SqlValue>& params) {
  sqlite3_stmt* statement = Prepared(sql);
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  for (size_t i = 0; i < params.size(); ++i) {
    const int index = static_cast<int>(i) + 1;
    if (const auto* number = std::get_if<int64_t>(&params[i])) {
      sqlite3_bind_int64(statement, index, *number);
    } else {
      const auto& text = std::get<std::string>(params[i]);
      sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
  }
  SqlResult result;
  int rc = SQLITE_OK;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    SqlRow row;
    const int columns = sqlite3_column_count(statement);
    for (int c = 0; c < columns; ++c) {
      if (sqlite3_column_type(statement, c) == SQLITE_NULL) {
        row.emplace_back();
      } else {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
        row.emplace_back(std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, c))));
      }
    }
    result.rows.push_back(std::move(row));
  }
  if (rc != SQLITE_DONE) {
    sqlite3_reset(statement);
    Fail(rc);
  }
  result.changed = sqlite3_changes(db);
  sqlite3_reset(statement);
  return result;
}

void SqliteConnection::RunScript(const std::string& sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    const std::string text = message ? message : "script failed";
    sqlite3_free(message);
    throw SqlError(text);
  }
}

}  // namespace rules
