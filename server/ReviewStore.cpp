#include "server/ReviewStore.h"

#include "server/ReviewCounts.h"
#include "server/SecureRandom.h"
#include "server/SystemClock.h"
#include "server/UtcDay.h"

#include <cstdio>
#include <future>
#include <unordered_map>

namespace rules {

namespace {

constexpr const char* COLUMNS =
    "INSERT INTO reviews (review_id, received_ms, received_day, game_id, pn, puid, idfa, currency, system, amount,"
    " paypal_account, email, item_name, item_value, config_version, body, replay_key)";
constexpr const char* ON_CONFLICT = " ON CONFLICT (replay_key) DO NOTHING";
constexpr const char* VALUES = " VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13, $14, $15, $16, $17)";
// A whole batch as one array a column; the rows the database kept name themselves.
constexpr const char* FROM_ARRAYS =
    " SELECT * FROM unnest($1::text[], $2::bigint[], $3::text[], $4::text[], $5::text[], $6::text[], $7::text[],"
    " $8::text[], $9::text[], $10::bigint[], $11::text[], $12::text[], $13::text[], $14::bigint[], $15::text[],"
    " $16::text[], $17::text[])";
// Kept for the operators: a replay turned away is a reason to look at the player.
constexpr const char* COUNT_REPLAYS =
    "UPDATE reviews SET replays = replays + $1 WHERE replay_key = $2 RETURNING review_id";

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

// The reviews of a batch by replay key: the first of each key is written, the rest are replays.
struct ReviewStore::Distinct {
  struct Row {
    Pending* first;
    std::string id;
    std::vector<Pending*> again;  // identical reviews later in the batch
    bool stored = false;
  };
  std::vector<Row> rows;

  explicit Distinct(const std::vector<Pending*>& batch) {
    std::unordered_map<std::string, size_t> byKey;
    for (Pending* pending : batch) {
      const auto [at, added] = byKey.try_emplace(pending->key, rows.size());
      if (!added) {
        rows[at->second].again.push_back(pending);
        continue;
      }
      // The id is drawn anew on every try: a batch written again after a failure gets fresh ones.
      auto id = NewReviewId(pending->receivedMs);
      if (!id) throw SqlError("secure random source failed");
      rows.push_back({pending, std::move(*id), {}, false});
    }
  }

  std::vector<SqlValue> Values(const Row& row) const {
    const CashReview& r = row.first->review;
    return {row.id, row.first->receivedMs, UtcDay::Of(row.first->receivedMs), r.gameId, r.pn, r.puid, r.idfa,
            r.currency, r.system, r.amount, r.paypalAccount, r.email, r.itemName, r.itemValue, r.configVersion,
            row.first->body, row.first->key};
  }

  int64_t Stored() const {
    int64_t stored = 0;
    for (const Row& row : rows) stored += row.stored ? 1 : 0;
    return stored;
  }

  bool HasReplays() const {
    for (const Row& row : rows) {
      if (!row.stored || !row.again.empty()) return true;
    }
    return false;
  }

  // What each review of the batch is answered, once everything written is durable.
  void Answer() {
    for (Row& row : rows) {
      if (row.stored) row.first->outcome = {row.id, false, ""};
      for (Pending* again : row.again) again->outcome = {row.id, true, ""};
    }
  }
};

std::unique_ptr<ReviewStore> ReviewStore::Open(const std::string& location, std::string& error) {
  auto database = ReviewDatabase::Open(location, SystemMs(), error);
  if (!database) return nullptr;
  return std::make_unique<ReviewStore>(std::move(database));
}

ReviewStore::ReviewStore(std::shared_ptr<ReviewDatabase> database)
    : database(std::move(database)), gather(this->database->Kind() == SqlConnection::Dialect::Sqlite) {
  if (gather) {
    writers.emplace_back([this] { WriteLoop(nullptr); });
    return;
  }
  for (int n = 0; n < POSTGRES_WRITERS; ++n) {
    // A writer whose connection cannot be had takes turns on the shared one.
    writers.emplace_back([this, own = this->database->Connect()]() mutable { WriteLoop(std::move(own)); });
  }
}

ReviewStore::~ReviewStore() {
  {
    const std::lock_guard lock(queueMutex);
    stopping = true;
  }
  queued.notify_all();
  for (std::thread& writer : writers) writer.join();
}

void ReviewStore::AddAsync(const CashReview& review, const std::string& body, int64_t receivedMs, Done done) {
  std::string key = review.ReplayKey();  // on the caller's thread: the writer's time is the store's
  {
    const std::lock_guard lock(queueMutex);
    queue.push_back({review, std::move(key), body, receivedMs, std::move(done), {}});
  }
  queued.notify_one();
}

ReviewOutcome ReviewStore::Add(const CashReview& review, const std::string& body, int64_t receivedMs) {
  std::promise<ReviewOutcome> promise;
  auto future = promise.get_future();
  AddAsync(review, body, receivedMs, [&promise](const ReviewOutcome& outcome) { promise.set_value(outcome); });
  return future.get();
}

bool ReviewStore::Take(std::vector<Pending>& batch) {
  std::unique_lock lock(queueMutex);
  queued.wait(lock, [this] { return stopping || !queue.empty(); });
  if (queue.empty()) return false;  // stopping, and everything queued is written
  if (gather) {
    // Under load, the clients the last batch answered come back with their next reviews a
    // moment later: one commit for them and those already waiting costs a sync, not two.
    // Stragglers are not waited for: the batch goes once nobody came for a little while.
    const size_t expected = std::min(inFlight, MAX_BATCH);
    const auto until = std::chrono::steady_clock::now() + std::min<std::chrono::steady_clock::duration>(GATHER, lastWrite);
    for (size_t seen = queue.size(); !stopping && seen < expected; seen = queue.size()) {
      const auto quiet = std::min(until, std::chrono::steady_clock::now() + GATHER_GAP);
      if (!queued.wait_until(lock, quiet, [&] { return stopping || queue.size() != seen; })) break;
    }
  }
  while (!queue.empty() && batch.size() < MAX_BATCH) {
    batch.push_back(std::move(queue.front()));
    queue.pop_front();
  }
  return true;
}

void ReviewStore::WriteLoop(std::unique_ptr<SqlConnection> own) {
  std::vector<Pending> batch;
  while (Take(batch)) {
    const auto start = std::chrono::steady_clock::now();
    if (own) {
      Write(*own, batch);
    } else {
      database->Use([&](SqlConnection& db) { Write(db, batch); });
    }
    for (Pending& pending : batch) {
      try {
        pending.done(pending.outcome);
      } catch (...) {
        // A caller's failure to take its answer must not stop the writer for everyone else.
      }
    }
    {
      const std::lock_guard lock(queueMutex);
      inFlight = batch.size() + queue.size();
      lastWrite = std::chrono::steady_clock::now() - start;
    }
    batch.clear();
  }
}

void ReviewStore::Write(SqlConnection& db, std::vector<Pending>& batch) {
  std::vector<Pending*> all;
  for (Pending& pending : batch) all.push_back(&pending);
  try {
    WriteAll(db, all);
    return;
  } catch (const SqlError& e) {
    for (Pending& pending : batch) {
      if (!pending.outcome.id) pending.outcome = {std::nullopt, false, e.what()};
    }
    if (batch.size() == 1) return;
  }
  // One bad review must not fail the others it happened to share a batch with; what is
  // already durable keeps its answer.
  for (Pending& pending : batch) {
    if (pending.outcome.id) continue;
    try {
      WriteAll(db, {&pending});
    } catch (const SqlError& e) {
      pending.outcome = {std::nullopt, false, e.what()};
    }
  }
}

void ReviewStore::WriteAll(SqlConnection& db, const std::vector<Pending*>& batch) {
  Distinct rows(batch);
  if (db.Kind() == SqlConnection::Dialect::Postgres) {
    InsertInOneStatement(db, rows);  // durable once answered
    for (Distinct::Row& row : rows.rows) {
      if (row.stored) row.first->outcome = {row.id, false, ""};
    }
    if (rows.HasReplays()) {
      SqlTransaction transaction(db);
      CountReplays(db, rows);
      transaction.Commit();
    }
  } else {
    SqlTransaction transaction(db, database->BeginWrite());
    InsertEach(db, rows);
    if (const int64_t stored = rows.Stored()) ReviewCounts::Add(db, "pending", stored);
    CountReplays(db, rows);
    transaction.Commit();
  }
  rows.Answer();
}

void ReviewStore::InsertEach(SqlConnection& db, Distinct& rows) {
  static const std::string insert = std::string(COLUMNS) + VALUES + ON_CONFLICT;
  for (Distinct::Row& row : rows.rows) row.stored = db.Run(insert, rows.Values(row)).changed == 1;
}

void ReviewStore::InsertInOneStatement(SqlConnection& db, Distinct& rows) {
  // The reviews, and the count of those stored, in the one statement.
  static const std::string insert = std::string("WITH stored AS (") + COLUMNS + FROM_ARRAYS + ON_CONFLICT +
                                    " RETURNING replay_key), counted AS (INSERT INTO review_counts (state, slot, reviews)"
                                    " SELECT 'pending', $18::integer, COUNT(*) FROM stored" + ReviewCounts::ADD_ON_CONFLICT +
                                    ") SELECT replay_key FROM stored";
  constexpr size_t COLUMN_COUNT = 17;
  std::vector<std::vector<SqlValue>> columns(COLUMN_COUNT);
  for (const Distinct::Row& row : rows.rows) {
    std::vector<SqlValue> values = rows.Values(row);
    for (size_t c = 0; c < COLUMN_COUNT; ++c) columns[c].push_back(std::move(values[c]));
  }
  std::vector<SqlValue> arrays;
  for (const auto& column : columns) arrays.emplace_back(SqlConnection::ArrayText(column));
  arrays.emplace_back(int64_t{ReviewCounts::RandomSlot()});
  std::unordered_map<std::string, Distinct::Row*> byKey;
  for (Distinct::Row& row : rows.rows) byKey.emplace(row.first->key, &row);
  for (const SqlRow& kept : db.Run(insert, arrays).rows) {
    if (const auto found = byKey.find(kept[0].value_or("")); found != byKey.end()) found->second->stored = true;
  }
}

// Every review of the batch that was not stored is a replay of a kept one: counted on it, and
// answered its id. Several statements, but only when there are replays.
void ReviewStore::CountReplays(SqlConnection& db, Distinct& rows) {
  for (Distinct::Row& row : rows.rows) {
    const int64_t replays = static_cast<int64_t>(row.again.size()) + (row.stored ? 0 : 1);
    if (replays == 0) continue;
    const SqlResult kept = db.Run(COUNT_REPLAYS, {replays, row.first->key});
    if (kept.rows.empty() || !kept.rows[0][0]) throw SqlError("a review neither stored nor found");
    if (row.stored) continue;
    // Answered as a replay, with the first one's id, like those after it.
    row.id = *kept.rows[0][0];
    row.again.insert(row.again.begin(), row.first);
  }
}

}  // namespace rules
