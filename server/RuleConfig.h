#pragma once
// The rule configuration the server hands out: one document in the format the game's engine
// reads, checked on load by the same type rules so that the game never receives a document it
// would throw away. Also answers what the server needs of it: the cash-out items per currency.
#include "server/CashReview.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace rules {

struct RuleItemCondition {
  std::string name;
  int32_t param = 0;
  std::string textId;
  std::string op;
};

struct RuleItem {
  std::string name;
  int32_t value = 0;  // cents
  std::vector<RuleItemCondition> conditions;
};

struct RulePop {
  std::string name;
  std::string style;
  std::string pickCondition;
  int32_t param = 0;
  std::string event;
  std::string coinRuleName;
  std::string coinNum;
};

// One cash rule line in cents, as the game's engine reads it.
struct RuleBracket {
  int32_t minAmount = 0;
  int32_t randMin = 0;
  int32_t randMax = 0;
};

struct RuleSet {
  std::string currency;
  std::vector<RuleItem> items;
  std::vector<RulePop> pops;
  std::string cashRuleName;
  std::vector<RuleBracket> brackets;
  std::map<std::string, std::map<std::string, std::string>> texts;  // text id → language → text

  const RuleItem* FindItem(const std::string& name) const;  // the first of that name
};

class RuleConfig {
 public:
  // The document in `text`, or nothing with `error` naming the first fault and where it is.
  static std::optional<RuleConfig> Parse(const std::string& text, std::string& error);
  static std::optional<RuleConfig> Load(const std::string& path, std::string& error);

  int64_t Code() const { return code; }
  const std::string& ConfigVersion() const { return configVersion; }
  const std::vector<RuleSet>& RuleSets() const { return ruleSets; }
  const RuleSet* Find(const std::string& currency) const;
  // The answer to a rule request: the document, compact, members in the file's order.
  const std::string& AnswerText() const { return answerText; }
  // The most a day of gifts can pay, per currency: each rule set's "global_date_limit".
  std::map<std::string, int64_t> DailyGiftLimits() const;

  // Accepted when the item exists for the currency with the same value, the reported balance
  // covers it and there is an address to pay.
  ReviewVerdict Judge(const CashReview& review) const;

 private:
  int64_t code = 0;
  std::string configVersion;
  std::vector<RuleSet> ruleSets;  // document order; a later currency replaces an earlier one
  std::string answerText;
};

}  // namespace rules
