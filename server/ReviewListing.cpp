#include "server/ReviewListing.h"

#include <sqlite3.h>

#include <nlohmann/json.hpp>

namespace rules {

namespace {
// The raw body repeats the columns and may hold anything the client sent.
constexpr const char* SKIPPED_COLUMN = "body";
constexpr const char* QUERY = "SELECT * FROM reviews ORDER BY received_ms, review_id";

nlohmann::ordered_json Row(sqlite3_stmt* row) {
  nlohmann::ordered_json review = nlohmann::ordered_json::object();
  for (int i = 0; i < sqlite3_column_count(row); ++i) {
    const std::string name = sqlite3_column_name(row, i);
    if (name == SKIPPED_COLUMN) continue;
    switch (sqlite3_column_type(row, i)) {
      case SQLITE_INTEGER: review[name] = sqlite3_column_int64(row, i); break;
      case SQLITE_FLOAT: review[name] = sqlite3_column_double(row, i); break;
      case SQLITE_TEXT: review[name] = reinterpret_cast<const char*>(sqlite3_column_text(row, i)); break;
      case SQLITE_NULL: review[name] = nullptr; break;
      default: break;  // blobs are not for a listing
    }
  }
  return review;
}
}  // namespace

bool ReviewListing::Print(const std::string& dbPath, std::ostream& out, std::string& error) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    error = db ? sqlite3_errmsg(db) : "cannot open the store";
    sqlite3_close(db);
    return false;
  }
  sqlite3_busy_timeout(db, 2000);
  sqlite3_stmt* row = nullptr;
  bool ok = sqlite3_prepare_v2(db, QUERY, -1, &row, nullptr) == SQLITE_OK;
  int rc = SQLITE_DONE;
  // An address is whatever the player typed: bytes that are not UTF-8 are shown replaced.
  while (ok && (rc = sqlite3_step(row)) == SQLITE_ROW)
    out << Row(row).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  ok = ok && rc == SQLITE_DONE;
  if (!ok) error = sqlite3_errmsg(db);
  sqlite3_finalize(row);
  sqlite3_close(db);
  out.flush();
  return ok;
}

}  // namespace rules
