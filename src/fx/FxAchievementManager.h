#pragma once
// What the engine's counters mean: balances by origin, collection counts, daily counters that
// restart when the server's date changes, active days and the ids of accepted cash-out reviews.
// The counters live in FxStore; the manager itself keeps nothing, so its readers are static.
#include <cstdint>
#include <string>

#include "fx/FxJson.h"
#include "fx/FxTypes.h"

namespace engine {
class Component;
}

namespace fx {

class FxAchievementManager {
 public:
  static constexpr const char* ACTIVE_DAY = "active_day";
  static constexpr const char* LAST_DATE = "last_date";
  static constexpr const char* CASH_AMOUNT = "cash_amount";
  static constexpr const char* RANDOM_CASH_AMOUNT = "random_cash_amount";
  static constexpr const char* FIX_CASH_AMOUNT = "fix_cash_amount";
  static constexpr const char* SHOW_AD_NUMBER = "show_ad_number";
  static constexpr const char* GET_CASH_NUMBER = "get_cash_number";
  static constexpr const char* TODAY_SHOW_AD_NUMBER = "today_show_ad_number";
  static constexpr const char* TODAY_GET_CASH_NUMBER = "today_get_cash_number";
  static constexpr const char* REVIEW_ID = "review_ids";

  FxAchievementManager() = default;
  // Asks the server for its time at once; the answer runs the day bookkeeping.
  explicit FxAchievementManager(engine::Component* host);

  static void CallWorldTime(engine::Component* host);
  static void SuccessCall(const std::string& text);
  static void FailCall(int64_t code, const std::string& message);
  static void ActiveDay(const std::string& date);

  FxAchievementManager& AddCash(float cash, const std::string& currency, CashType cashType);
  FxAchievementManager& SubCash(float cash, const std::string& currency);
  // A collected amount: the balances, today's sum and the collection count, then a flush.
  FxAchievementManager& CollectCash(int32_t value, const std::string& currency, CashType cashType);
  static float GetCash(const std::string& currency);
  static float GetRandomCash(const std::string& currency);
  static float GetFixCash(const std::string& currency);

  FxAchievementManager& AddAchievement(const std::string& name, float value, const std::string& currency);
  FxAchievementManager& AddAchievement(const std::string& name, int intValue);
  FxAchievementManager& SetAchievement(const std::string& name, float value, const std::string& currency);
  FxAchievementManager& SetAchievement(const std::string& name, float value);
  static float GetAchievement(const std::string& name, const std::string& currency);
  static float GetAchievement(const std::string& name);
  static FxStringMap GetAllAchievement(const std::string& currency);
  static FxStringMap GetAllAchievement();

  FxAchievementManager& SaveReviewID(const std::string& reviewID);
  void Save();

  // The counter's key: the name, and for a per-currency counter "_" and the currency.
  static std::string Key(const std::string& name, const std::string& currency);
};

}  // namespace fx
