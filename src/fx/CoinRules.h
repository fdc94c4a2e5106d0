#pragma once
// How an event manager draws its amount: at random within the value range, or a fixed amount.
#include <cstdint>

#include "fx/FxPopInterfaces.h"

namespace fx {

class RandCoinRule : public CoinRule {
 public:
  CashValue GetValue(const ValueLimit& valueLimit) override;
};

class FixedCoinRule : public CoinRule {
 public:
  explicit FixedCoinRule(int32_t fixedValue) : fixedValue(fixedValue) {}
  CashValue GetValue(const ValueLimit& valueLimit) override;

  int32_t fixedValue;
};

}  // namespace fx
