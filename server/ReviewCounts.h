#pragma once
// How many reviews are in each state, kept in the store as reviews are written and move on, so
// that the console's queue shows its total without counting every review. A state's count is
// spread over slots: each batch of new reviews adds to a slot picked at random, so that writers
// on several PostgreSQL connections seldom wait on one another's row; a state's total is the
// sum of its slots.
#include "server/SqlConnection.h"

#include <string>

namespace rules {

class ReviewCounts {
 public:
  static constexpr int SLOTS = 64;
  // What adds the value of "reviews" to the row of (state, slot), after the VALUES or SELECT
  // of an INSERT INTO review_counts (state, slot, reviews).
  static constexpr const char* ADD_ON_CONFLICT =
      " ON CONFLICT (state, slot) DO UPDATE SET reviews = review_counts.reviews + excluded.reviews";

  // Adds `change` (negative to take away) to the state's count, inside the caller's transaction.
  static void Add(SqlConnection& db, const std::string& state, int64_t change, int slot = 0);
  // The reviews in `state`, or in every state for "".
  static int64_t Total(SqlConnection& db, const std::string& state);
  static int RandomSlot();
};

}  // namespace rules
