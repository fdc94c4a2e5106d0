#pragma once
// The event managers: each gates its event (by chance, by a count of events, or by seconds
// since the last shown popup), draws the amount through its coin rule, applies the offer kind
// and updates its own state after every decision, shown or not. State lives in memory only.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "fx/FxPopInterfaces.h"

namespace fx {

class BaseEventPopManager : public EventPopManager {
 public:
  BaseEventPopManager(std::string currency, PopRule popRule, std::unique_ptr<CoinRule> coinRule);
  const std::string& GetEventName() const override { return popRule.eventName; }
  CanShowResult CanShowAndCount(const ValueLimit& valueLimit) override;

  std::string currency;
  PopRule popRule;
  std::unique_ptr<CoinRule> coinRule;

 protected:
  virtual std::optional<std::string> Judge() = 0;
  virtual void Count(const CanShowResult& result) = 0;
  // A doubling offer shows half, so that watching the advert restores the whole amount.
  CanShowResult AddPickCondition(int32_t value, CashType cashType) const;
};

class EventWithRate : public BaseEventPopManager {
 public:
  EventWithRate(std::string currency, PopRule popRule, std::unique_ptr<CoinRule> coinRule);
  int32_t rate;  // percent

 protected:
  std::optional<std::string> Judge() override;
  void Count(const CanShowResult&) override {}
};

class EventWithInterval : public BaseEventPopManager {
 public:
  EventWithInterval(std::string currency, PopRule popRule, std::unique_ptr<CoinRule> coinRule);
  int32_t interval;  // events to skip after a shown popup
  int32_t coolDown = 0;

 protected:
  std::optional<std::string> Judge() override;
  void Count(const CanShowResult& result) override;
};

class EventWithCoolDown : public BaseEventPopManager {
 public:
  EventWithCoolDown(std::string currency, PopRule popRule, std::unique_ptr<CoinRule> coinRule);
  int32_t interval;  // seconds to wait after a shown popup
  int64_t lastTs = 0;  // whole seconds of FxBase::ToTimestamp

 protected:
  std::optional<std::string> Judge() override;
  void Count(const CanShowResult& result) override;
};

}  // namespace fx
