#pragma once
// A rule set's pop decisions for game events: global caps first, then the value range of the
// cash rule, then the gate, amount and offer kind of the event's own manager.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "fx/FxPopInterfaces.h"

namespace fx {

class FxPopManager {
 public:
  // Said when the rule set gives no value range (an unknown cash rule, or no bracket).
  static constexpr const char* NO_VALUE_RANGE = "no value range in the cash rule";

  // Throws when a pop rule's numbers are not decimal integers (the document is then unreadable).
  FxPopManager(const CashRule& cashRule, const std::vector<PopRule>& popRules, std::string currency);

  CanShowResult CanShow(const std::string& eventName);
  CanShowResult EventCanShow(const std::string& eventName, const ValueLimit& valueLimit);

  struct ParsedRule {
    std::unique_ptr<LimitPopManager> limit;
    std::unique_ptr<EventPopManager> event;
  };
  static std::unique_ptr<CashRuleManager> ParseCashRule(const CashRule& cashRule, const std::string& currency);
  static ParsedRule ParsePoprule(const PopRule& popRule, const std::string& currency);
  static std::unique_ptr<CoinRule> ParseCoinRule(const PopRule& popRule);

  std::string currency;
  std::vector<std::unique_ptr<LimitPopManager>> limitPopManagers;
  std::unordered_map<std::string, std::unique_ptr<EventPopManager>> eventPopManagers;
  std::unique_ptr<CashRuleManager> cashRuleManager;
};

}  // namespace fx
