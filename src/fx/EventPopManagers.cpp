/*
 * Decides whether an event shows a popup and for how much. CanShowAndCount fixes the order: Judge
 * gates, the coin rule draws, an amount below 1 is refused, and Count sees the final verdict. The
 * subclasses supply Judge and Count and read their one number from the rule's param text at
 * construction.
 */
#include "fx/EventPopManagers.h"

#include "engine/core/Time.h"
#include "fx/FxBase.h"
#include "fx/FxFields.h"

namespace fx {

BaseEventPopManager::BaseEventPopManager(std::string currency_, PopRule popRule_, std::unique_ptr<CoinRule> coinRule_)
    : currency(std::move(currency_)), popRule(std::move(popRule_)), coinRule(std::move(coinRule_)) {}

CanShowResult BaseEventPopManager::CanShowAndCount(const ValueLimit& valueLimit) {
  CanShowResult result;
  if (auto reason = Judge()) {
    result = CanShowResult::Fail(std::move(*reason));
  } else {
    CashValue cv = coinRule->GetValue(valueLimit);
    // FixedCoinRule answers -1 for an amount its bracket doesn't allow; it is turned down here.
    result = cv.value < 1 ? CanShowResult::Fail("block by value " + std::to_string(cv.value))
                          : AddPickCondition(cv.value, cv.cashType);
  }
  Count(result);
  return result;
}

// Integer division: 50 becomes 25, and 25 becomes 12.
CanShowResult BaseEventPopManager::AddPickCondition(int32_t value, CashType cashType) const {
  if (popRule.pickCondition == PickCondition::doubleRule) value /= 2;
  return CanShowResult::Success(popRule.pickCondition, value, cashType);
}

// param is read from the popRule member, which the base has filled by then; popRule_ has already
// been moved from.
EventWithRate::EventWithRate(std::string currency_, PopRule popRule_, std::unique_ptr<CoinRule> coinRule_)
    : BaseEventPopManager(std::move(currency_), std::move(popRule_), std::move(coinRule_)),
      rate(FxFields::Int32Text(popRule.param, "param")) {}

// With a rate of 30, a draw of 29 passes and a draw of 30 is blocked.
std::optional<std::string> EventWithRate::Judge() {
  int r = engine::Random::Range(0, 100);
  if (r < rate) return std::nullopt;
  return "block by rate " + std::to_string(r) + " " + std::to_string(rate);
}

EventWithInterval::EventWithInterval(std::string currency_, PopRule popRule_, std::unique_ptr<CoinRule> coinRule_)
    : BaseEventPopManager(std::move(currency_), std::move(popRule_), std::move(coinRule_)),
      interval(FxFields::Int32Text(popRule.param, "param")) {}

std::optional<std::string> EventWithInterval::Judge() {
  if (coolDown == 0) return std::nullopt;
  return "block by interval " + std::to_string(coolDown);
}

// With interval 2, a shown popup sets coolDown to 2, the next two events are blocked while it
// falls to 0, and the third can show.
void EventWithInterval::Count(const CanShowResult& result) {
  if (result.canShow) coolDown = interval;
  else if (coolDown > 0) --coolDown;
}

EventWithCoolDown::EventWithCoolDown(std::string currency_, PopRule popRule_, std::unique_ptr<CoinRule> coinRule_)
    : BaseEventPopManager(std::move(currency_), std::move(popRule_), std::move(coinRule_)),
      interval(FxFields::Int32Text(popRule.param, "param")) {}

// The comparison is strict: after a popup at 1000 with interval 30, 1030 is still blocked and 1031
// passes.
std::optional<std::string> EventWithCoolDown::Judge() {
  int64_t now = FxBase::ToTimestamp(engine::WallClock::Now());
  if (lastTs + interval < now) return std::nullopt;
  return "block by time " + std::to_string(lastTs) + " " + std::to_string(interval) + " " + std::to_string(now);
}

// Blocked events leave lastTs alone, so they don't lengthen the wait.
void EventWithCoolDown::Count(const CanShowResult& result) {
  if (result.canShow) lastTs = FxBase::ToTimestamp(engine::WallClock::Now());
}

}  // namespace fx
