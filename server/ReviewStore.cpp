#include "server/ReviewStore.h"

#include <openssl/rand.h>
#include <sqlite3.h>

#include <array>

namespace rules {

namespace {

constexpr const char* SCHEMA =
    "CREATE TABLE IF NOT EXISTS reviews ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " review_id TEXT NOT NULL UNIQUE,"
    " received_ms INTEGER NOT NULL,"
    " game_id TEXT NOT NULL, pn TEXT NOT NULL, puid TEXT NOT NULL, idfa TEXT NOT NULL,"
    " currency TEXT NOT NULL, system TEXT NOT NULL,"
    " amount INTEGER NOT NULL, paypal_account TEXT NOT NULL, email TEXT NOT NULL,"
    " item_name TEXT NOT NULL, item_value INTEGER NOT NULL,"
    " config_version TEXT NOT NULL, body BLOB NOT NULL)";

constexpr const char* INSERT =
    "INSERT INTO reviews (review_id, received_ms, game_id, pn, puid, idfa, currency, system, amount,"
    " paypal_account, email, item_name, item_value, config_version, body)"
    " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15)";

// 128 random bits in hex: unguessable, so an id proves nothing about other reviews.
std::optional<std::string> NewReviewId() {
  std::array<unsigned char, 16> bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) return std::nullopt;
  static constexpr char HEX[] = "0123456789abcdef";
  std::string id;
  for (const unsigned char b : bytes) {
    id.push_back(HEX[b >> 4]);
    id.push_back(HEX[b & 0x0f]);
  }
  return id;
}

void BindText(sqlite3_stmt* statement, int index, const std::string& text) {
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// Runs a statement that takes no parameters, stepping through any rows it gives.
bool RunOnce(sqlite3* db, const char* sql, std::string& error) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (rc == SQLITE_OK) {
    do {
      rc = sqlite3_step(statement);
    } while (rc == SQLITE_ROW);
  }
  const bool ok = rc == SQLITE_DONE;
  if (!ok) error = sqlite3_errmsg(db);
  sqlite3_finalize(statement);
  return ok;
}

}  // namespace

std::unique_ptr<ReviewStore> ReviewStore::Open(const std::string& path, std::string& error) {
  std::unique_ptr<ReviewStore> store(new ReviewStore());
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(path.c_str(), &store->db, flags, nullptr) != SQLITE_OK) {
    error = store->db ? sqlite3_errmsg(store->db) : "cannot open database";
    return nullptr;
  }
  sqlite3_busy_timeout(store->db, 2000);
  // WAL lets other readers (an operator's sqlite3 shell, the tests) look in while we write.
  if (path != ":memory:" && !RunOnce(store->db, "PRAGMA journal_mode=WAL", error)) return nullptr;
  if (!RunOnce(store->db, SCHEMA, error) || !store->Prepare(INSERT, error)) return nullptr;
  return store;
}

ReviewStore::~ReviewStore() {
  sqlite3_finalize(insert);
  sqlite3_close(db);
}

bool ReviewStore::Prepare(const char* sql, std::string& error) {
  if (sqlite3_prepare_v2(db, sql, -1, &insert, nullptr) == SQLITE_OK) return true;
  error = sqlite3_errmsg(db);
  return false;
}

std::optional<std::string> ReviewStore::Add(const CashReview& review, const std::string& body, int64_t receivedMs,
                                            std::string& error) {
  const std::lock_guard lock(mutex);
  // An id that already exists (practically never) is drawn again.
  for (int attempt = 0; attempt < 3; ++attempt) {
    const auto id = NewReviewId();
    if (!id) {
      error = "secure random source failed";
      return std::nullopt;
    }
    sqlite3_reset(insert);
    sqlite3_clear_bindings(insert);
    BindText(insert, 1, *id);
    sqlite3_bind_int64(insert, 2, receivedMs);
    BindText(insert, 3, review.gameId);
    BindText(insert, 4, review.pn);
    BindText(insert, 5, review.puid);
    BindText(insert, 6, review.idfa);
    BindText(insert, 7, review.currency);
    BindText(insert, 8, review.system);
    sqlite3_bind_int64(insert, 9, review.amount);
    BindText(insert, 10, review.paypalAccount);
    BindText(insert, 11, review.email);
    BindText(insert, 12, review.itemName);
    sqlite3_bind_int64(insert, 13, review.itemValue);
    BindText(insert, 14, review.configVersion);
    sqlite3_bind_blob(insert, 15, body.data(), static_cast<int>(body.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(insert);
    const int detail = sqlite3_extended_errcode(db);
    error = sqlite3_errmsg(db);
    sqlite3_reset(insert);
    if (rc == SQLITE_DONE) return id;
    if (detail != SQLITE_CONSTRAINT_UNIQUE) return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace rules
