/*
 * Sums cash collections by source and lists cash-outs in one process-wide record. Scope passes the
 * record's current source to its base class, and RecordCollection credits whichever source is
 * current when it runs, so a scope must be open by then.
 */
#include "fx/CashLedger.h"
#include "engine/core/ProcessReset.h"

namespace fx {

namespace {
struct Record {
  CashLedger::Source current = CashLedger::Source::other;
  std::array<CashLedger::Collected, CashLedger::kSources> collected{};
  std::vector<CashLedger::CashOut> cashOuts;
};

Record& R() {
  static Record record;
  return record;
}

// Assigns over the record instead of replacing it, so references from CollectedFrom and CashOuts
// stay valid and read as empty.
const engine::ResetAction reset{[] { R() = Record{}; }};
}  // namespace

const char* CashLedger::Name(Source source) {
  switch (source) {
    case Source::gift: return "gift";
    case Source::exchange: return "exchange";
    case Source::event: return "event";
    case Source::other: break;
  }
  return "other";
}

CashLedger::Scope::Scope(Source source) : SourceScope(R().current, source) {}

void CashLedger::RecordCollection(double balanceBefore, double balanceAfter) {
  Collected& sum = R().collected[static_cast<size_t>(R().current)];
  sum.cents += balanceAfter - balanceBefore;
  ++sum.count;
}

void CashLedger::RecordCashOut(const std::string& reviewId, const std::string& item, int itemValue,
                               double balanceBefore, double balanceAfter) {
  // Before minus after, the reverse of a collection, so a fall from 5000 to 3000 is kept as 2000.
  R().cashOuts.push_back({reviewId, item, itemValue, balanceBefore - balanceAfter});
}

const CashLedger::Collected& CashLedger::CollectedFrom(Source source) {
  return R().collected[static_cast<size_t>(source)];
}

const std::vector<CashLedger::CashOut>& CashLedger::CashOuts() { return R().cashOuts; }

}  // namespace fx
