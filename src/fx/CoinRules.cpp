#include "fx/CoinRules.h"

#include "engine/core/Time.h"

namespace fx {

CashValue RandCoinRule::GetValue(const ValueLimit& valueLimit) {
  // An empty range (max not above min) gives the minimum.
  return {engine::Random::Range(valueLimit.minLimit, valueLimit.maxLimit), CashType::randomType};
}

CashValue FixedCoinRule::GetValue(const ValueLimit& valueLimit) {
  // Under a total-balance rule a fixed amount must stay below the bracket's maximum.
  if (valueLimit.cashRuleName == "cost_total")
    return {fixedValue < valueLimit.maxLimit ? fixedValue : -1, CashType::randomType};
  return {fixedValue, CashType::fixType};
}

}  // namespace fx
