#pragma once
// What the stored gem balance did during this run of the game: every move of the player model's
// `gem` through its setter, with where it came from. Each entry is the balance before and after
// the model's own write, so the record cannot drift from the balance; a balance read from the
// save is no move. The game names where gems come from by opening a `Scope` around the call that
// moves them; a move outside any scope is "other". Kept in memory for this run only; the
// process-wide reset empties it.
#include <cstdint>

#include "persistence/SourceScope.h"

namespace persistence {

class GemLedger {
 public:
  // start: the starting balance; score: scoring's gem reward; exchange: gems turned into cash;
  // powerUp: a power-up bought; engine: the cash-reward engine's gem counter read back.
  enum class Source { start, score, exchange, powerUp, engine, other };
  static constexpr int kSources = 6;
  static const char* Name(Source source);

  // Moves made while a scope is open come from its source; scopes nest.
  class Scope : public SourceScope<Source> {
   public:
    explicit Scope(Source source);
  };

  struct Moves {
    int64_t earned = 0;  // the balance's rises
    int64_t spent = 0;   // the balance's falls
  };

  // Called by the player model around its own write.
  static void Record(int32_t before, int32_t after);
  static const Moves& Of(Source source);
};

}  // namespace persistence
