/*
 * Answers the operators' questions about stored reviews and moves a review from state to state.
 * Each public query or change does its database work inside one ReviewDatabase::Use call, which
 * holds a lock that is not recursive; the private helpers take the connection as an argument
 * instead, and no public method that calls Use may be called from within another's work. Filters
 * become numbered parameters, rows become records through one shared column list, and flags are
 * worked out on reading, never stored. A state change writes the review, the kept counts and the
 * audit in one transaction.
 */
#include "server/ReviewDesk.h"

#include "server/CsvText.h"
#include "server/MoneyText.h"
#include "server/ReviewCounts.h"

#include <algorithm>

namespace rules {

namespace {

// FromRow reads these columns by position, so a column added or moved here must be added or moved
// there too. The text stops before any WHERE, which Select appends.
constexpr const char* COLUMNS =
    "SELECT id, review_id, received_ms, received_day, state, puid, email, currency, item_name, item_value, amount,"
    " replays, payout_ref, refusal_reason FROM reviews";
constexpr int64_t DAY_MS = 24LL * 60 * 60 * 1000;

// A null text column becomes an empty string, so a record does not tell a missing payout reference
// from an empty one.
ReviewRecord FromRow(const SqlRow& row) {
  ReviewRecord r;
  r.row = SqlInteger(row[0]);
  r.reviewId = row[1].value_or("");
  r.receivedMs = SqlInteger(row[2]);
  r.day = row[3].value_or("");
  r.state = row[4].value_or("");
  r.puid = row[5].value_or("");
  r.email = row[6].value_or("");
  r.currency = row[7].value_or("");
  r.itemName = row[8].value_or("");
  r.itemValue = SqlInteger(row[9]);
  r.amount = SqlInteger(row[10]);
  r.replays = SqlInteger(row[11]);
  r.payoutRef = row[12].value_or("");
  r.refusalReason = row[13].value_or("");
  return r;
}

// The filter as a WHERE clause over fixed column names; every value goes in as a parameter.
std::string Where(const ReviewFilter& filter, std::vector<SqlValue>& params) {
  // Days are compared as text, which gives date order because they are written "YYYY-MM-DD". The
  // table holds pointers into the filter, so no value is copied until it is used.
  const std::pair<const char*, const std::string*> terms[]{
      {"state =", &filter.state},       {"received_day >=", &filter.fromDay}, {"received_day <=", &filter.toDay},
      {"puid =", &filter.player},       {"email =", &filter.address},         {"item_name =", &filter.offer},
  };
  std::string where;
  for (const auto& [test, value] : terms) {
    if (value->empty()) continue;
    // Pushed before the placeholder is written, since the new size is its number: state "pending"
    // with player "p1" gives " WHERE state = $1 AND puid = $2".
    params.emplace_back(*value);
    where += (where.empty() ? " WHERE " : " AND ") + std::string(test) + " $" + std::to_string(params.size());
  }
  return where;
}

}  // namespace

ReviewDesk::ReviewDesk(std::shared_ptr<ReviewDatabase> database, std::map<std::string, int64_t> dailyGiftCents)
    : database(std::move(database)), dailyGiftCents(std::move(dailyGiftCents)) {}

// "refused" and "paid" have no way out, and a step from a state to itself is turned down, as is
// any unknown state.
bool ReviewDesk::Allowed(const std::string& from, const std::string& to) {
  return (from == "pending" && (to == "approved" || to == "refused")) || (from == "approved" && to == "paid");
}

// `where` and `tail` go into the statement as they are, so they may hold only fixed text and
// placeholders; values belong in `params`, in the order of their numbers.
std::vector<ReviewRecord> ReviewDesk::Select(SqlConnection& db, const std::string& where,
                                             const std::vector<SqlValue>& params, const std::string& tail) {
  std::vector<ReviewRecord> records;
  for (const SqlRow& row : db.Run(COLUMNS + where + tail, params).rows) records.push_back(FromRow(row));
  return records;
}

std::vector<ReviewRecord> ReviewDesk::Queue(const ReviewFilter& filter, int64_t offset, int64_t limit, int64_t& total) {
  return database->Use([&](SqlConnection& db) {
    std::vector<SqlValue> params;
    const std::string where = Where(filter, params);
    // The queue by state alone, or all of it, has its total kept; only a narrower filter counts.
    const bool kept = filter.fromDay.empty() && filter.toDay.empty() && filter.player.empty() &&
                      filter.address.empty() && filter.offer.empty();
    total = kept ? ReviewCounts::Total(db, filter.state)
                 : SqlInteger(db.Run("SELECT COUNT(*) FROM reviews" + where, params).rows[0][0]);
    // Added only after the count has run, because its statement has no placeholders for them. With
    // two filter values the page reads LIMIT $3 OFFSET $4. Negative numbers from the caller become
    // 0.
    params.emplace_back(std::max<int64_t>(0, limit));
    params.emplace_back(std::max<int64_t>(0, offset));
    const std::string page = " ORDER BY id DESC LIMIT $" + std::to_string(params.size() - 1) + " OFFSET $" +
                             std::to_string(params.size());
    auto records = Select(db, where, params, page);
    Flag(db, records);
    return records;
  });
}

std::optional<ReviewRecord> ReviewDesk::Find(const std::string& reviewId) {
  return database->Use([&](SqlConnection& db) -> std::optional<ReviewRecord> {
    auto found = Select(db, " WHERE review_id = $1", {reviewId}, "");
    if (found.empty()) return std::nullopt;
    Flag(db, found);
    return found[0];
  });
}

// These records come without flags: only Queue and Find work them out.
std::vector<ReviewRecord> ReviewDesk::PlayerReviews(const std::string& puid, int64_t limit) {
  return database->Use(
      [&](SqlConnection& db) { return Select(db, " WHERE puid = $1", {puid, limit}, " ORDER BY id DESC LIMIT $2"); });
}

std::vector<std::string> ReviewDesk::AddressPlayers(const std::string& email) {
  return database->Use([&](SqlConnection& db) {
    std::vector<std::string> players;
    for (const SqlRow& row : db.Run("SELECT DISTINCT puid FROM reviews WHERE email = $1 ORDER BY puid", {email}).rows) {
      players.push_back(row[0].value_or(""));
    }
    return players;
  });
}

void ReviewDesk::Flag(SqlConnection& db, std::vector<ReviewRecord>& records) {
  // An empty page would leave "IN ()", which PostgreSQL rejects.
  if (records.empty()) return;
  // For each review: the players of its address, the player's reviews that day, and the
  // player's previous review in its currency; one statement for the whole page.
  // The previous review's values are each looked up by its id: a join here lets a planner
  // without fresh statistics read the whole table.
  std::string sql =
      "SELECT f.id, f.players, f.that_day, (SELECT p.amount FROM reviews p WHERE p.id = f.previous),"
      " (SELECT p.item_value FROM reviews p WHERE p.id = f.previous),"
      " (SELECT p.received_ms FROM reviews p WHERE p.id = f.previous) FROM (SELECT r.id,"
      " (SELECT COUNT(DISTINCT a.puid) FROM reviews a WHERE a.email = r.email) AS players,"
      " (SELECT COUNT(*) FROM reviews d WHERE d.puid = r.puid AND d.received_day = r.received_day) AS that_day,"
      " (SELECT MAX(b.id) FROM reviews b WHERE b.puid = r.puid AND b.currency = r.currency AND b.id < r.id) AS previous"
      " FROM reviews r WHERE r.id IN (";
  std::vector<SqlValue> ids;
  for (const ReviewRecord& r : records) {
    ids.emplace_back(r.row);
    // The text depends only on how many records there are, three giving "$1, $2, $3", so pages of
    // equal length share one prepared statement on PostgreSQL.
    sql += (ids.size() == 1 ? "$" : ", $") + std::to_string(ids.size());
  }
  // The statement promises no row order, so the facts are matched to their records by id.
  std::map<int64_t, SqlRow> found;
  for (SqlRow& row : db.Run(sql + ")) f", ids).rows) found.emplace(SqlInteger(row[0]), std::move(row));
  for (ReviewRecord& r : records) {
    const auto row = found.find(r.row);
    if (row != found.end()) Flag(r, row->second);
  }
}

// `facts` follows the outer SELECT in the other Flag: 1 players of the address, 2 reviews that
// day, 3 to 5 the previous review's amount, item value and time.
void ReviewDesk::Flag(ReviewRecord& r, const SqlRow& facts) const {
  const int64_t players = SqlInteger(facts[1]);
  if (players > 1) r.flags.push_back("address used by " + std::to_string(players) + " players");
  const int64_t thatDay = SqlInteger(facts[2]);
  // The count takes in the whole day, later reviews too: once a fourth arrives, all four are
  // flagged when next read.
  if (thatDay > MANY_REVIEWS_A_DAY) r.flags.push_back(std::to_string(thatDay) + " reviews from this player on " + r.day);
  // What the balance should have been after the player's previous cash-out, against what the
  // game reports now: the difference had to come from gifts, which pay at most so much a day.
  const auto limit = dailyGiftCents.find(r.currency);
  // Without a previous review in this currency the looked-up amount is null and there is nothing
  // to compare; a currency with no daily limit is not checked either.
  if (limit != dailyGiftCents.end() && facts[3]) {
    // A previous balance of 5000 less an item of 2000 should have left 3000; 4500 reported now is
    // a rise of 1500.
    const int64_t rise = r.amount - (SqlInteger(facts[3]) - SqlInteger(facts[4]));
    // A part of a day counts as a whole one, and the result is at least 1: 25 hours give 2 days.
    // At 500 a day those allow 1000, so a rise of 1500 is flagged, while exactly 1000 would pass.
    const int64_t days = std::max<int64_t>(1, (r.receivedMs - SqlInteger(facts[5]) + DAY_MS - 1) / DAY_MS);
    if (rise > limit->second * days) {
      r.flags.push_back("balance rose " + MoneyText::Dollars(rise) + " in " + std::to_string(days) +
                        (days == 1 ? " day" : " days") + ", more than gifts pay (" + MoneyText::Dollars(limit->second) +
                        " a day)");
    }
  }
  if (r.replays > 0) r.flags.push_back(std::to_string(r.replays) + (r.replays == 1 ? " replay" : " replays") + " turned away");
}

// Only the list over all reviews is cut, at its newest 500 entries; one review's trail comes
// whole. Ordering by id keeps entries with the same time in a fixed order.
std::vector<AuditEntry> ReviewDesk::Audit(const std::string& reviewId) {
  return database->Use([&](SqlConnection& db) {
    const std::string select = "SELECT review_id, at_ms, operator, from_state, to_state, reason FROM audit";
    const SqlResult rows = reviewId.empty() ? db.Run(select + " ORDER BY id DESC LIMIT 500")
                                            : db.Run(select + " WHERE review_id = $1 ORDER BY id DESC", {reviewId});
    std::vector<AuditEntry> entries;
    for (const SqlRow& row : rows.rows) {
      entries.push_back({row[0].value_or(""), SqlInteger(row[1]), row[2].value_or(""), row[3].value_or(""),
                         row[4].value_or(""), row[5].value_or("")});
    }
    return entries;
  });
}

// A day and state without reviews has no entry at all, rather than one of zero. The cents are the
// summed item values, not the reported balances.
std::vector<DayTotal> ReviewDesk::Totals(const std::string& fromDay) {
  return database->Use([&](SqlConnection& db) {
    std::vector<DayTotal> totals;
    for (const SqlRow& row : db.Run("SELECT received_day, state, COUNT(*), SUM(item_value) FROM reviews"
                                    " WHERE received_day >= $1 GROUP BY received_day, state ORDER BY received_day, state",
                                    {fromDay})
                                 .rows) {
      totals.push_back({row[0].value_or(""), row[1].value_or(""), SqlInteger(row[2]), SqlInteger(row[3])});
    }
    return totals;
  });
}

// Takes every match, oldest first, without a page limit or flags. The whole text is built in
// memory while the shared connection is held, so a wide filter keeps its other users waiting.
std::string ReviewDesk::ExportCsv(const ReviewFilter& filter) {
  return database->Use([&](SqlConnection& db) {
    std::vector<SqlValue> params;
    const std::string where = Where(filter, params);
    CsvText csv({"review_id", "received_ms", "day", "state", "puid", "email", "currency", "item_name", "item_value",
                 "amount", "replays", "payout_ref", "refusal_reason"});
    for (const ReviewRecord& r : Select(db, where, params, " ORDER BY id")) {
      // The cells must stay in the order of the header above.
      csv.Row({r.reviewId, std::to_string(r.receivedMs), r.day, r.state, r.puid, r.email, r.currency, r.itemName,
               std::to_string(r.itemValue), std::to_string(r.amount), std::to_string(r.replays), r.payoutRef,
               r.refusalReason});
    }
    return csv.Text();
  });
}

// The step and the note are checked before the connection is taken. Whether the review is still in
// `from` is left to the UPDATE itself, so no other writer can slip in between a check and the
// write.
bool ReviewDesk::Change(const std::string& reviewId, const std::string& from, const std::string& to,
                        const std::string& operatorName, const std::string& note, int64_t nowMs, std::string& error) {
  if (!Allowed(from, to)) {
    error = "a review cannot go from " + from + " to " + to;
    return false;
  }
  // A note of nothing but blanks counts as missing. An approval may go without one.
  if ((to == "refused" || to == "paid") && note.find_first_not_of(" \t\r\n") == std::string::npos) {
    error = to == "refused" ? "a refusal needs a reason" : "a payment needs its payout reference";
    return false;
  }
  return database->Use([&](SqlConnection& db) {
    try {
      // The new state, both counts and the audit row share this transaction, so that none is kept
      // without the others; Commit must stay the last step.
      SqlTransaction transaction(db, database->BeginWrite());
      const char* column = to == "paid" ? "payout_ref" : "refusal_reason";
      // An approval's statement has no $4, so its parameter list below must be one shorter. Its
      // note is kept in the audit row alone.
      const std::string noteColumn = to == "approved" ? "" : std::string(", ") + column + " = $4";
      const SqlResult changed = db.Run("UPDATE reviews SET state = $1" + noteColumn + " WHERE review_id = $2 AND state = $3",
                                       to == "approved" ? std::vector<SqlValue>{to, reviewId, from}
                                                        : std::vector<SqlValue>{to, reviewId, from, note});
      // No row matches when another operator has moved the review, and equally when the id is
      // unknown; both get the same message.
      if (changed.changed != 1) {
        error = "the review is no longer " + from;
        return false;
      }
      // Both changes go to slot 0, whichever slot the review was first counted in. That slot may
      // fall below zero while the state's sum stays right.
      ReviewCounts::Add(db, from, -1);
      ReviewCounts::Add(db, to, 1);
      db.Run("INSERT INTO audit (review_id, at_ms, operator, from_state, to_state, reason) VALUES ($1, $2, $3, $4, $5, $6)",
             {reviewId, nowMs, operatorName, from, to, note});
      transaction.Commit();
      return true;
    } catch (const SqlError& e) {
      error = e.what();
      return false;
    }
  });
}

}  // namespace rules
