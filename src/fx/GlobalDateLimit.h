#pragma once
// Caps the cents collected today in one currency.
#include <cstdint>
#include <string>

#include "fx/FxPopInterfaces.h"

namespace fx {

class GlobalDateLimit : public LimitPopManager {
 public:
  GlobalDateLimit(std::string currency, PopRule popRule);
  std::optional<std::string> CanShow() override;

  std::string currency;
  PopRule popRule;
  int32_t limit;

 private:
  std::string todayCounter;  // the counter's key, made once: decisions are frequent
};

}  // namespace fx
