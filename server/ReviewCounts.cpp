/*
 * Keeps running totals per state in review_counts: a change is upserted into one slot's row and a
 * total sums the rows, so a single row says nothing alone.
 */
#include "server/ReviewCounts.h"

#include <random>

namespace rules {

void ReviewCounts::Add(SqlConnection& db, const std::string& state, int64_t change, int slot) {
  static const std::string add =
      std::string("INSERT INTO review_counts (state, slot, reviews) VALUES ($1, $2, $3)") + ADD_ON_CONFLICT;
  db.Run(add, {state, int64_t{slot}, change});
}

int64_t ReviewCounts::Total(SqlConnection& db, const std::string& state) {
  const SqlResult sum = state.empty() ? db.Run("SELECT SUM(reviews) FROM review_counts")
                                      : db.Run("SELECT SUM(reviews) FROM review_counts WHERE state = $1", {state});
  return sum.rows.empty() ? 0 : SqlInteger(sum.rows[0][0]);
}

int ReviewCounts::RandomSlot() {
  // One generator per thread, seeded on its first call, so callers need no lock.
  thread_local std::minstd_rand random(std::random_device{}());
  return static_cast<int>(random() % SLOTS);
}

}  // namespace rules
