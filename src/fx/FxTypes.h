#pragma once
// The plain enumerations and value records of the cash-reward engine: what the rule
// configuration holds (items, their conditions, pop rules, the cash rule) and what a decision
// works with (value range, drawn amount).
#include <cstdint>
#include <string>
#include <vector>

namespace fx {

// The server's result code; codes other than these two pass through (1001: no rule for the currency).
enum class FxConfigCode : int64_t { pass = 0, notPass = 1 };
enum class PopStyle : int32_t { levitate = 0, flying = 1, direct = 2 };
enum class PickCondition : int32_t { ad = 0, direct = 1, doubleRule = 2, nopop = 3 };
enum class TextLanguage : int32_t { zh = 0, en = 1 };
// Which balance counter a collected amount feeds.
enum class CashType : int32_t { randomType = 0, fixType = 1 };

const char* ToString(PickCondition pickCondition);
const char* ToString(CashType cashType);

struct FxItemCondition {
  std::string name;  // the counter the game checks, e.g. "ad_times"
  int32_t value = 0;
  std::string textId;
  std::string op;  // a comparison name of FxBase::JudgeOp
};

struct FxItem {
  std::string name;  // "g" and the item's index
  int32_t value = 0;  // cents
  std::vector<FxItemCondition> conditions;
};

struct PopRule {
  std::string name;  // kind of pop manager
  PopStyle style = PopStyle::direct;
  PickCondition pickCondition = PickCondition::ad;
  std::string param;  // decimal integer; its meaning depends on the kind
  std::string eventName;
  std::string coinRuleName;
  std::string coinNum;  // decimal integer
};

struct CashRule {
  std::string name;  // kind of amount rule
  std::vector<std::string> rules;  // "threshold,min,max" in currency units
};

// The range a drawn amount may come from, in cents.
struct ValueLimit {
  std::string cashRuleName;
  int32_t minLimit = 0;
  int32_t maxLimit = 0;
};

struct CashValue {
  int32_t value = 0;  // cents
  CashType cashType = CashType::randomType;
};

}  // namespace fx
