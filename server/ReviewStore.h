#pragma once
// Accepted cash-out reviews in SQLite, each under a new random review id. One connection,
// prepared statements only, one writer at a time.
#include "server/CashReview.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace rules {

class ReviewStore {
 public:
  // Opens (or creates) the database at `path` (":memory:" for one that lives with the store).
  static std::unique_ptr<ReviewStore> Open(const std::string& path, std::string& error);
  ~ReviewStore();
  ReviewStore(const ReviewStore&) = delete;
  ReviewStore& operator=(const ReviewStore&) = delete;

  // Stores the review with the raw body it came in and gives its new review id; nothing when
  // the database refused the write (and `error` says why).
  std::optional<std::string> Add(const CashReview& review, const std::string& body, int64_t receivedMs,
                                 std::string& error);

 private:
  ReviewStore() = default;
  bool Prepare(const char* sql, std::string& error);

  std::mutex mutex;
  sqlite3* db = nullptr;
  sqlite3_stmt* insert = nullptr;
};

}  // namespace rules
