#pragma once
// A pop decision: whether a cash popup may show, how it is offered and for how many cents, or
// why not.
#include <cstdint>
#include <string>

#include "fx/FxTypes.h"

namespace fx {

struct CanShowResult {
  bool canShow = false;
  std::string reason;  // "" on success
  PickCondition pickCondition = PickCondition::direct;
  CashType cashType = CashType::randomType;
  int32_t value = 0;  // cents

  static CanShowResult Fail(std::string reason) { return {false, std::move(reason), PickCondition::direct, CashType::randomType, 0}; }
  static CanShowResult Success(PickCondition pickCondition, int32_t value, CashType cashType) {
    return {true, "", pickCondition, cashType, value};
  }
};

}  // namespace fx
