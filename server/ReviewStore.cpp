#include "server/ReviewStore.h"

#include "server/SecureRandom.h"
#include "server/SystemClock.h"
#include "server/UtcDay.h"

#include <cstdio>
#include <future>

namespace rules {

namespace {

constexpr const char* INSERT =
    "INSERT INTO reviews (review_id, received_ms, received_day, game_id, pn, puid, idfa, currency, system, amount,"
    " paypal_account, email, item_name, item_value, config_version, body, replay_key)"
    " VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $16, $17)"
    " ON CONFLICT (replay_key) DO NOTHING";
constexpr const char* KEPT = "SELECT review_id FROM reviews WHERE replay_key = $1";
// Kept for the operators: a replay turned away is a reason to look at the player.
constexpr const char* COUNT_REPLAY = "UPDATE reviews SET replays = replays + 1 WHERE replay_key = $1";

// 32 hex digits: the time of arrival in milliseconds (48 bits), then 80 random bits. Unguessable
// all the same, and ids of one batch sort together, so the id index takes each batch in a page
// or two instead of one page per review (which is what a sync to disk pays for).
std::optional<std::string> NewReviewId(int64_t receivedMs) {
  const auto random = SecureRandom::Hex(10);
  if (!random) return std::nullopt;
  char time[13];
  std::snprintf(time, sizeof time, "%012llx", static_cast<unsigned long long>(receivedMs) & 0xffffffffffffULL);
  return time + *random;
}

}  // namespace

std::unique_ptr<ReviewStore> ReviewStore::Open(const std::string& location, std::string& error) {
  auto database = ReviewDatabase::Open(location, SystemMs(), error);
  if (!database) return nullptr;
  return std::make_unique<ReviewStore>(std::move(database));
}

ReviewStore::ReviewStore(std::shared_ptr<ReviewDatabase> database)
    : database(std::move(database)), writer([this] { WriteLoop(); }) {}

ReviewStore::~ReviewStore() {
  {
    const std::lock_guard lock(queueMutex);
    stopping = true;
  }
  queued.notify_one();
  writer.join();
}

void ReviewStore::AddAsync(const CashReview& review, const std::string& body, int64_t receivedMs, Done done) {
  {
    const std::lock_guard lock(queueMutex);
    queue.push_back({review, body, receivedMs, std::move(done), {}});
  }
  queued.notify_one();
}

ReviewOutcome ReviewStore::Add(const CashReview& review, const std::string& body, int64_t receivedMs) {
  std::promise<ReviewOutcome> promise;
  auto future = promise.get_future();
  AddAsync(review, body, receivedMs, [&promise](const ReviewOutcome& outcome) { promise.set_value(outcome); });
  return future.get();
}

void ReviewStore::WriteLoop() {
  std::vector<Pending> batch;
  for (;;) {
    {
      std::unique_lock lock(queueMutex);
      queued.wait(lock, [this] { return stopping || !queue.empty(); });
      if (queue.empty()) return;  // stopping, and everything queued is written
      while (!queue.empty() && batch.size() < MAX_BATCH) {
        batch.push_back(std::move(queue.front()));
        queue.pop_front();
      }
    }
    Write(batch);
    for (Pending& pending : batch) {
      try {
        pending.done(pending.outcome);
      } catch (...) {
        // A caller's failure to take its answer must not stop the writer for everyone else.
      }
    }
    batch.clear();
  }
}

void ReviewStore::Write(std::vector<Pending>& batch) {
  database->Use([&](SqlConnection& db) {
    try {
      SqlTransaction transaction(db, database->BeginWrite());
      for (Pending& pending : batch) Insert(db, pending);
      transaction.Commit();
      return;
    } catch (const SqlError& e) {
      for (Pending& pending : batch) pending.outcome = {std::nullopt, false, e.what()};
      if (batch.size() == 1) return;
    }
    // One bad review must not fail the others it happened to share a batch with.
    for (Pending& pending : batch) {
      try {
        SqlTransaction transaction(db, database->BeginWrite());
        Insert(db, pending);
        transaction.Commit();
      } catch (const SqlError& e) {
        pending.outcome = {std::nullopt, false, e.what()};
      }
    }
  });
}

void ReviewStore::Insert(SqlConnection& db, Pending& pending) {
  const CashReview& r = pending.review;
  const std::string key = r.ReplayKey();
  // The id is drawn anew on every try: a batch written again after a failure gets fresh ones.
  const auto id = NewReviewId(pending.receivedMs);
  if (!id) throw SqlError("secure random source failed");
  const SqlResult inserted = db.Run(
      INSERT, {*id, pending.receivedMs, UtcDay::Of(pending.receivedMs), r.gameId, r.pn, r.puid, r.idfa, r.currency,
               r.system, r.amount, r.paypalAccount, r.email, r.itemName, r.itemValue, r.configVersion, pending.body,
               key});
  if (inserted.changed == 1) {
    pending.outcome = {*id, false, ""};
    return;
  }
  const SqlResult kept = db.Run(KEPT, {key});
  if (kept.rows.empty() || !kept.rows[0][0]) throw SqlError("a review neither stored nor found");
  db.Run(COUNT_REPLAY, {key});
  pending.outcome = {*kept.rows[0][0], true, ""};
}

}  // namespace rules
