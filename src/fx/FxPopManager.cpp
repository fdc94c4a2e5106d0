/*
 * Turns the named rules of a rule set into objects once, at construction, and afterwards answers
 * whether a game event may pop. A recognised pop rule becomes either a cap in limitPopManagers or
 * an event manager stored under its event name; an unrecognised one is logged and skipped. CanShow
 * asks the caps in order, then the cash rule for a value range, then the event's manager, and the
 * first refusal ends the chain with its reason.
 */
#include "fx/FxPopManager.h"

#include "fx/CoinRules.h"
#include "fx/CostTotalCashRule.h"
#include "fx/EventPopManagers.h"
#include "fx/FxBase.h"
#include "fx/FxFields.h"
#include "fx/GlobalDateLimit.h"

namespace fx {

// Members are initialised in declaration order, so `currency` must stay declared before
// cashRuleManager, whose initialiser reads it. By then `currency_` has been moved from.
FxPopManager::FxPopManager(const CashRule& cashRule, const std::vector<PopRule>& popRules, std::string currency_)
    : currency(std::move(currency_)), cashRuleManager(ParseCashRule(cashRule, currency)) {
  for (const auto& popRule : popRules) {
    ParsedRule parsed = ParsePoprule(popRule, currency);
    if (parsed.limit) {
      limitPopManagers.push_back(std::move(parsed.limit));
    } else if (parsed.event) {
      std::string name = parsed.event->GetEventName();
      // A later rule for the same event name replaces the earlier one.
      eventPopManagers[name] = std::move(parsed.event);
    } else {
      FxBase::Log("unknow type of manager");
    }
  }
  FxBase::Log("init the popmanager");
}

// An unknown name gives null instead of an error; CanShow then refuses whatever gets past the caps
// with NO_VALUE_RANGE.
std::unique_ptr<CashRuleManager> FxPopManager::ParseCashRule(const CashRule& cashRule, const std::string& currency) {
  if (cashRule.name == "cost_total") return std::make_unique<CostTotalCashRule>(cashRule, currency);
  if (cashRule.name == "random_cost_total") return std::make_unique<RandomCostTotalCashRule>(cashRule, currency);
  return nullptr;
}

FxPopManager::ParsedRule FxPopManager::ParsePoprule(const PopRule& popRule, const std::string& currency) {
  ParsedRule parsed;
  if (popRule.name == "global_date_limit")
    parsed.limit = std::make_unique<GlobalDateLimit>(currency, popRule);
  else if (popRule.name == "event_with_interval")
    parsed.event = std::make_unique<EventWithInterval>(currency, popRule, ParseCoinRule(popRule));
  else if (popRule.name == "event_with_cooldown")
    parsed.event = std::make_unique<EventWithCoolDown>(currency, popRule, ParseCoinRule(popRule));
  else if (popRule.name == "event_with_rate")
    parsed.event = std::make_unique<EventWithRate>(currency, popRule, ParseCoinRule(popRule));
  return parsed;
}

// coin_num is parsed only for "fixed_coin"; any other name, the empty one included, gets the
// random rule.
std::unique_ptr<CoinRule> FxPopManager::ParseCoinRule(const PopRule& popRule) {
  if (popRule.coinRuleName == "fixed_coin")
    return std::make_unique<FixedCoinRule>(FxFields::Int32Text(popRule.coinNum, "coin_num"));
  return std::make_unique<RandCoinRule>();
}

CanShowResult FxPopManager::CanShow(const std::string& eventName) {
  for (auto& limit : limitPopManagers)
    if (auto reason = limit->CanShow()) return CanShowResult::Fail(std::move(*reason));
  auto valueLimit = cashRuleManager ? cashRuleManager->GetNextValueLimit() : std::nullopt;
  if (!valueLimit) return CanShowResult::Fail(NO_VALUE_RANGE);
  return EventCanShow(eventName, *valueLimit);
}

CanShowResult FxPopManager::EventCanShow(const std::string& eventName, const ValueLimit& valueLimit) {
  auto it = eventPopManagers.find(eventName);
  // Looking up with find rather than [] keeps an unknown event from adding a null manager to the
  // map.
  if (it == eventPopManagers.end()) return CanShowResult::Fail("not found this event pop manager");
  return it->second->CanShowAndCount(valueLimit);
}

}  // namespace fx
