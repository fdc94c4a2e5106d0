#pragma once
// What the engine's cash balance did during this run of the game: every collection with where
// it came from, and every accepted cash-out with its item. Each entry is the move of the engine's
// own balance counter ("cash_amount") across the engine's write, read before and after, so the
// record is the counters' own and cannot drift from them. The game names where cash comes from
// by opening a `Scope` around the call that collects it; a collection outside any scope is
// "other". Kept in memory for this run only; the process-wide reset empties it.
#include <array>
#include <string>
#include <vector>

#include "persistence/SourceScope.h"

namespace fx {

class CashLedger {
 public:
  enum class Source { gift, exchange, event, other };
  static constexpr int kSources = 4;
  static const char* Name(Source source);

  // Collections made while a scope is open come from its source; scopes nest.
  class Scope : public persistence::SourceScope<Source> {
   public:
    explicit Scope(Source source);
  };

  struct Collected {
    double cents = 0;  // the balance's rise across the collections
    int count = 0;     // collections, as the engine's "get_cash_number" counts them
  };
  struct CashOut {
    std::string reviewId;
    std::string item;  // the cash-out item's name
    int itemValue = 0;  // cents the item is worth
    double cents = 0;   // the balance's drop across the cash-out
  };

  // Called by the engine around its own writes.
  static void RecordCollection(double balanceBefore, double balanceAfter);
  static void RecordCashOut(const std::string& reviewId, const std::string& item, int itemValue,
                            double balanceBefore, double balanceAfter);

  static const Collected& CollectedFrom(Source source);
  static const std::vector<CashOut>& CashOuts();
};

}  // namespace fx
