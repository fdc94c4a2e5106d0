/*
 * Builds one currency's rule set from its JSON object. Parse fills the plain members first and
 * then constructs the pop manager from the parsed cash rule, pop rules and currency, so that order
 * matters. The list parsers check member types through FxFields, and an exception from one of them
 * abandons the whole rule set instead of leaving it half filled. Unknown style and pick condition
 * words do not throw but fall back to a default.
 */
#include "fx/FxRule.h"

#include <fmt/format.h>

#include "fx/FxFields.h"

namespace fx {

using F = FxFields;

FxRule FxRule::Parse(const nlohmann::json& map) {
  FxRule rule;
  rule.currency = F::Text(map, "currency");
  rule.items = ParseItems(F::Array(map, "item_config"));
  rule.popRules = ParsePopRules(F::Array(map, "pop_rule"));
  rule.cashRule = ParseCashRule(F::Object(map, "cash_rule"));
  rule.fxPopManager = std::make_unique<FxPopManager>(rule.cashRule, rule.popRules, rule.currency);
  // The texts are optional: without the member, textMap stays as constructed.
  if (map.contains("text_map")) rule.textMap = ParseTextMap(F::Object(map, "text_map"));
  return rule;
}

std::vector<FxItem> FxRule::ParseItems(const nlohmann::json& list) {
  std::vector<FxItem> items;
  for (const auto& element : list) {
    const auto& object = F::AsObject(element, "item_config");
    FxItem item;
    item.name = F::String(object, "name");
    item.value = F::Int32Text(F::String(object, "value"), "value");
    for (const auto& c : F::Array(object, "item_conditions")) {
      const auto& condition = F::AsObject(c, "item_conditions");
      FxItemCondition parsed;
      parsed.name = F::String(condition, "name");
      // The casts keep the low 32 bits instead of rejecting a large number: 4294967297 becomes 1,
      // and 2147483648 becomes -2147483648.
      parsed.value = static_cast<int32_t>(static_cast<uint64_t>(F::Integer(condition, "param")));
      parsed.textId = F::String(condition, "text_id");
      parsed.op = F::String(condition, "op");
      item.conditions.push_back(std::move(parsed));
    }
    items.push_back(std::move(item));
  }
  return items;
}

std::vector<PopRule> FxRule::ParsePopRules(const nlohmann::json& list) {
  std::vector<PopRule> rules;
  for (const auto& element : list) {
    const auto& object = F::AsObject(element, "pop_rule");
    PopRule rule;
    rule.name = F::String(object, "name");
    rule.style = ParseStyle(F::Text(object, "style"));
    rule.pickCondition = ParsePickCondition(F::Text(object, "pick_condition"));
    rule.param = F::String(object, "param");
    // These three may be absent and then read as "", so a rule that needs no event or coin
    // settings can omit them.
    rule.eventName = GetValue(object, "event");
    rule.coinRuleName = GetValue(object, "coin_rule_name");
    rule.coinNum = GetValue(object, "coin_num");
    rules.push_back(std::move(rule));
  }
  return rules;
}

PopStyle FxRule::ParseStyle(const std::string& text) {
  if (text == "levitate") return PopStyle::levitate;
  if (text == "flying") return PopStyle::flying;
  return PopStyle::direct;
}

// The fallback here is ad, not direct: "direct" must be spelled out to be chosen.
PickCondition FxRule::ParsePickCondition(const std::string& text) {
  if (text == "direct") return PickCondition::direct;
  if (text == "double") return PickCondition::doubleRule;
  if (text == "nopop") return PickCondition::nopop;
  return PickCondition::ad;
}

CashRule FxRule::ParseCashRule(const nlohmann::json& map) {
  CashRule rule;
  rule.name = F::String(map, "name");
  for (const auto& line : F::Array(map, "params")) rule.rules.push_back(F::AsString(line, "params"));
  return rule;
}

std::string FxRule::GetValue(const nlohmann::json& map, const char* key) {
  auto it = map.find(key);
  return it == map.end() ? std::string() : F::AsString(*it, key);
}

// The outer key is the text id and the inner one the language, so {"a": {"en": "Hi"}} gives
// m["a"]["en"] = "Hi". A text id with no languages gets no entry.
TextMap FxRule::ParseTextMap(const nlohmann::json& map) {
  TextMap texts;
  for (const auto& [textId, languages] : map.items())
    for (const auto& [language, text] : F::AsObject(languages, "text_map").items())
      texts.m[textId][language] = F::AsString(text, "text_map");
  return texts;
}

// Index 2 looks for the name "g2", wherever that item stands in the list. The result is a copy, so
// changing it leaves `items` as it was.
FxItem FxRule::GetFxItemByIndex(int index) const {
  std::string name = fmt::format("g{}", index);
  for (const auto& item : items)
    if (item.name == name) return item;
  return items.empty() ? FxItem{} : items.front();
}

}  // namespace fx
