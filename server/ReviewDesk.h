#pragma once
// The operators' side of the review store: the queue with its filters and pages, one review
// with what bears on it (the player's other reviews, the address's other players, the flags),
// the state changes with their audit, the daily totals and the CSV export.
//
// States: every accepted review starts "pending"; "pending" → "approved" or "refused" (with a
// reason); "approved" → "paid" (with the payout's reference). Each change appends one audit row
// (who, when, from, to, reason); the audit is never edited (the database refuses it).
#include "server/ReviewDatabase.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rules {

struct ReviewRecord {
  int64_t row = 0;  // arrival order in this store
  std::string reviewId;
  int64_t receivedMs = 0;
  std::string day;
  std::string state;
  std::string puid;
  std::string email;  // the address the player wants paid
  std::string currency;
  std::string itemName;
  int64_t itemValue = 0;
  int64_t amount = 0;  // the balance the game reported
  int64_t replays = 0;  // identical sends turned away
  std::string payoutRef;
  std::string refusalReason;
  std::vector<std::string> flags;  // filled by Flag
};

struct ReviewFilter {
  std::string state;
  std::string fromDay;  // "YYYY-MM-DD", inclusive; "" for no bound
  std::string toDay;
  std::string player;   // puid
  std::string address;  // e-mail
  std::string offer;    // item name
};

struct AuditEntry {
  std::string reviewId;
  int64_t atMs = 0;
  std::string operatorName;
  std::string from;
  std::string to;
  std::string reason;
};

struct DayTotal {
  std::string day;
  std::string state;
  int64_t reviews = 0;
  int64_t cents = 0;
};

class ReviewDesk {
 public:
  static constexpr int MANY_REVIEWS_A_DAY = 3;  // more than this from one player in a day is flagged
  static constexpr const char* STATES[] = {"pending", "approved", "refused", "paid"};

  // `dailyGiftCents`: per currency, the most a day of gifts can pay (the rules' daily limit).
  ReviewDesk(std::shared_ptr<ReviewDatabase> database, std::map<std::string, int64_t> dailyGiftCents);

  // Newest first; `offset` rows skipped, at most `limit` given, each with its flags. `total`
  // gets the count of all that match.
  std::vector<ReviewRecord> Queue(const ReviewFilter& filter, int64_t offset, int64_t limit, int64_t& total);
  std::optional<ReviewRecord> Find(const std::string& reviewId);
  std::vector<ReviewRecord> PlayerReviews(const std::string& puid, int64_t limit = 100);  // newest first
  std::vector<std::string> AddressPlayers(const std::string& email);
  std::vector<AuditEntry> Audit(const std::string& reviewId);      // "" for every review's, newest first
  std::vector<DayTotal> Totals(const std::string& fromDay);  // from that day on, oldest first
  std::string ExportCsv(const ReviewFilter& filter);

  // Moves the review from `from` to `to` as `operatorName`: `note` is the reason of a refusal
  // or the payout reference of a payment. False with `error` when the step is not allowed, the
  // note is missing or the review is no longer in `from` (another operator was quicker).
  bool Change(const std::string& reviewId, const std::string& from, const std::string& to,
              const std::string& operatorName, const std::string& note, int64_t nowMs, std::string& error);

  static bool Allowed(const std::string& from, const std::string& to);

 private:
  // Fills in the flags of each record.
  void Flag(SqlConnection& db, std::vector<ReviewRecord>& records);
  void Flag(ReviewRecord& record, const SqlRow& facts) const;
  std::vector<ReviewRecord> Select(SqlConnection& db, const std::string& where, const std::vector<SqlValue>& params,
                                   const std::string& tail);

  std::shared_ptr<ReviewDatabase> database;
  std::map<std::string, int64_t> dailyGiftCents;
};

}  // namespace rules
