/*
 * Blocks once today's collected cents reach the rule's param: with a limit of 500, 499 gives an
 * empty result and 500 gives the blocking text.
 */
#include "fx/GlobalDateLimit.h"

#include "fx/FxAchievementManager.h"
#include "fx/FxFields.h"
#include "fx/FxStore.h"

namespace fx {

// limit and todayCounter read the members, not the moved-from parameters, so currency and popRule
// must stay declared before them.
GlobalDateLimit::GlobalDateLimit(std::string currency_, PopRule popRule_)
    : currency(std::move(currency_)),
      popRule(std::move(popRule_)),
      limit(FxFields::Int32Text(popRule.param, "param")),
      todayCounter(FxAchievementManager::Key(FxAchievementManager::TODAY_GET_CASH_NUMBER, currency)) {}

std::optional<std::string> GlobalDateLimit::CanShow() {
  float today = FxStore::GetFloat(todayCounter);
  if (today < static_cast<float>(limit)) return std::nullopt;
  return "block by GlobalDateLimit todayget:" + FxJson::FloatText(today) + " limit:" + std::to_string(limit);
}

}  // namespace fx
