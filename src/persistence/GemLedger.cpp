/*
 * Adds up gem gains and losses by source in one process-wide record: Record books a balance change
 * under the current source, and Of reads the sums back.
 */
#include "persistence/GemLedger.h"

#include <array>

#include "engine/core/ProcessReset.h"

namespace persistence {

namespace {
struct Record {
  GemLedger::Source current = GemLedger::Source::other;
  std::array<GemLedger::Moves, GemLedger::kSources> moves{};
};

// A function-local static is built on first use, so the record exists however early it is asked
// for.
Record& R() {
  static Record record;
  return record;
}

const engine::ResetAction reset{[] { R() = Record{}; }};
}  // namespace

const char* GemLedger::Name(Source source) {
  switch (source) {
    case Source::start: return "start";
    case Source::score: return "score";
    case Source::exchange: return "exchange";
    case Source::powerUp: return "powerUp";
    case Source::engine: return "engine";
    case Source::other: break;
  }
  return "other";
}

GemLedger::Scope::Scope(Source source) : SourceScope(R().current, source) {}

void GemLedger::Record(int32_t before, int32_t after) {
  Moves& moves = R().moves[static_cast<size_t>(R().current)];
  // A move from 50 to 20 adds 30 to `spent`.
  if (after > before) moves.earned += after - before;
  else moves.spent += before - after;
}

const GemLedger::Moves& GemLedger::Of(Source source) { return R().moves[static_cast<size_t>(source)]; }

}  // namespace persistence
