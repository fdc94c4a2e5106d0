#pragma once
// Accepted cash-out reviews, each under a new random review id, written in batches: one
// commit for every review that arrived while the last batch was being written, and each review
// answered only once its batch is durable. A review identical to one already kept
// (CashReview::ReplayKey, held unique by the database) gets the kept one's id and adds no row;
// identical reviews in one batch go in once. Prepared statements only.
//
// SQLite takes one writer at a time, so one thread writes, on the store's shared connection,
// and under load waits a moment for the reviews of the clients it has just answered, so that
// one commit carries them all. PostgreSQL commits many connections' transactions with one
// flush of its log, so several threads write, each on a connection of its own, each batch in
// a single statement (one round trip, its own transaction).
#include "server/CashReview.h"
#include "server/ReviewDatabase.h"

#include <chrono>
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
  static constexpr int POSTGRES_WRITERS = 8;
  // The longest a review waits for others to share its commit (and never longer than the last
  // commit took: past that, committing at once is the quicker way).
  static constexpr std::chrono::microseconds GATHER{5000};
  static constexpr std::chrono::microseconds GATHER_GAP{500};

  // Opens (or creates) the store at `location` (a SQLite file, ":memory:", or "postgresql://…").
  static std::unique_ptr<ReviewStore> Open(const std::string& location, std::string& error);
  explicit ReviewStore(std::shared_ptr<ReviewDatabase> database);
  ~ReviewStore();  // writes what is queued, then stops the writers
  ReviewStore(const ReviewStore&) = delete;
  ReviewStore& operator=(const ReviewStore&) = delete;

  // Queues the review with the raw body it came in; `done` runs on a writer's thread once the
  // batch holding it is committed (or failed).
  void AddAsync(const CashReview& review, const std::string& body, int64_t receivedMs, Done done);
  // The same, waiting for the outcome.
  ReviewOutcome Add(const CashReview& review, const std::string& body, int64_t receivedMs);

  const std::shared_ptr<ReviewDatabase>& Database() const { return database; }

 private:
  struct Pending {
    CashReview review;
    std::string key;  // its ReplayKey
    std::string body;
    int64_t receivedMs = 0;
    Done done;
    ReviewOutcome outcome;
  };
  struct Distinct;  // one batch's reviews, identical ones together

  void WriteLoop(std::unique_ptr<SqlConnection> own);
  // Takes the next batch; false once stopping and nothing is left.
  bool Take(std::vector<Pending>& batch);
  void Write(SqlConnection& db, std::vector<Pending>& batch);
  void WriteAll(SqlConnection& db, const std::vector<Pending*>& batch);
  static void InsertEach(SqlConnection& db, Distinct& rows);
  static void InsertInOneStatement(SqlConnection& db, Distinct& rows);
  static void CountReplays(SqlConnection& db, Distinct& rows);

  std::shared_ptr<ReviewDatabase> database;
  std::mutex queueMutex;
  std::condition_variable queued;
  std::deque<Pending> queue;
  const bool gather;    // one writer, which waits for a fuller batch under load
  size_t inFlight = 0;  // its guess at how many reviews its clients keep coming with
  std::chrono::steady_clock::duration lastWrite{};
  bool stopping = false;
  std::vector<std::thread> writers;
};

}  // namespace rules
