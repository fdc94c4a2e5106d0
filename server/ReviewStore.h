#pragma once
// Accepted cash-out reviews, each under a new random review id, written in batches: one
// transaction and one sync to disk for every review that arrived while the last batch was being
// written, and each review answered only once its batch is durable. A review identical to one
// already kept (CashReview::ReplayKey, held unique by the database) gets the kept one's id and
// adds no row. Prepared statements only.
#include "server/CashReview.h"
#include "server/ReviewDatabase.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace rules {

struct ReviewOutcome {
  std::optional<std::string> id;  // nothing when the database refused the write
  bool replay = false;            // the id is that of an earlier, identical review
  std::string error;
};

class ReviewStore {
 public:
  using Done = std::function<void(const ReviewOutcome&)>;
  static constexpr size_t MAX_BATCH = 1024;

  // Opens (or creates) the store at `location` (a SQLite file, ":memory:", or "postgresql://…").
  static std::unique_ptr<ReviewStore> Open(const std::string& location, std::string& error);
  explicit ReviewStore(std::shared_ptr<ReviewDatabase> database);
  ~ReviewStore();  // writes what is queued, then stops the writer
  ReviewStore(const ReviewStore&) = delete;
  ReviewStore& operator=(const ReviewStore&) = delete;

  // Queues the review with the raw body it came in; `done` runs on the writer's thread once the
  // batch holding it is committed (or failed).
  void AddAsync(const CashReview& review, const std::string& body, int64_t receivedMs, Done done);
  // The same, waiting for the outcome.
  ReviewOutcome Add(const CashReview& review, const std::string& body, int64_t receivedMs);

  const std::shared_ptr<ReviewDatabase>& Database() const { return database; }

 private:
  struct Pending {
    CashReview review;
    std::string body;
    int64_t receivedMs = 0;
    Done done;
    ReviewOutcome outcome;
  };

  void WriteLoop();
  void Write(std::vector<Pending>& batch);
  static void Insert(SqlConnection& db, Pending& pending);

  std::shared_ptr<ReviewDatabase> database;
  std::mutex queueMutex;
  std::condition_variable queued;
  std::deque<Pending> queue;
  bool stopping = false;
  std::thread writer;
};

}  // namespace rules
