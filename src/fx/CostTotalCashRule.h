#pragma once
// The amount rules: a table of brackets keyed by a balance threshold, each with the range of
// the random draw. "cost_total" looks at the whole cash balance, "random_cost_total" at the
// part that came from random amounts. All amounts are integer cents.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fx/FxAchievementManager.h"
#include "fx/FxPopInterfaces.h"

namespace fx {

struct CostTotalParam {
  int32_t minAmount = 0;  // the balance from which the bracket applies
  int32_t randMin = 0;
  int32_t randMax = 0;
};

class CostTotalCashRule : public CashRuleManager {
 public:
  CostTotalCashRule(const CashRule& cashRule, std::string currency,
                    const char* balanceCounter = FxAchievementManager::CASH_AMOUNT);
  std::optional<ValueLimit> GetNextValueLimit() override;
  // The bracket for a balance; nothing when the table is empty.
  std::optional<CostTotalParam> PickParam(int32_t nowValue) const;

  std::string currency;
  std::vector<CostTotalParam> param;

 protected:
  std::optional<ValueLimit> LimitFor(const char* ruleName, const char* className) const;

 private:
  std::string balanceKey;  // the balance counter's key, made once: decisions are frequent
};

class RandomCostTotalCashRule : public CostTotalCashRule {
 public:
  RandomCostTotalCashRule(const CashRule& cashRule, std::string currency)
      : CostTotalCashRule(cashRule, std::move(currency), FxAchievementManager::RANDOM_CASH_AMOUNT) {}
  std::optional<ValueLimit> GetNextValueLimit() override;
};

}  // namespace fx
