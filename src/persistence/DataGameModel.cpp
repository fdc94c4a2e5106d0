/*
 * Setters for the two balances that refresh the on-screen meters when the value really changes;
 * assigning the fields directly skips the meters and the gem ledger.
 */
#include "persistence/DataGameModel.h"

#include "persistence/GemLedger.h"
#include "persistence/LocalDateTime.h"
#include "persistence/MeterRegistry.h"

namespace persistence {

DataGameModel::DataGameModel() : lastLogin(LocalDateTime::Now()) {}

void DataGameModel::Gem(int32_t value) {
  if (value == gem) return;
  // Takes the old balance too, so it must precede the assignment.
  GemLedger::Record(gem, value);
  gem = value;
  GemMeters::UpdateAll(value);
}

void DataGameModel::Paypal(float value) {
  if (value == paypal) return;
  paypal = value;
  CashMeters::UpdateAll(value);
}

}  // namespace persistence
