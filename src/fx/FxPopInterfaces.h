#pragma once
// The parts a rule set's pop manager is assembled from.
#include <optional>
#include <string>

#include "fx/CanShowResult.h"
#include "fx/FxTypes.h"

namespace fx {

// A global cap checked before any event: nothing when not blocked, else the reason.
class LimitPopManager {
 public:
  virtual ~LimitPopManager() = default;
  virtual std::optional<std::string> CanShow() = 0;
};

// The gate, amount and offer kind of one game event.
class EventPopManager {
 public:
  virtual ~EventPopManager() = default;
  virtual const std::string& GetEventName() const = 0;
  virtual CanShowResult CanShowAndCount(const ValueLimit& valueLimit) = 0;
};

// Draws the amount of a popup within the value range.
class CoinRule {
 public:
  virtual ~CoinRule() = default;
  virtual CashValue GetValue(const ValueLimit& valueLimit) = 0;
};

// The value range for the player's present balance; nothing when the rule has no bracket.
class CashRuleManager {
 public:
  virtual ~CashRuleManager() = default;
  virtual std::optional<ValueLimit> GetNextValueLimit() = 0;
};

}  // namespace fx
