#pragma once
// One currency's rule set: the cash-out items, the pop rules with the pop manager built from
// them, the cash rule and the texts.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "fx/FxPopManager.h"
#include "fx/FxTypes.h"
#include "fx/TextMap.h"

namespace fx {

class FxRule {
 public:
  std::vector<FxItem> items;
  std::vector<PopRule> popRules;
  CashRule cashRule;
  TextMap textMap;
  std::unique_ptr<FxPopManager> fxPopManager;
  std::string currency;

  // Each throws when a member is missing or of another type.
  static FxRule Parse(const nlohmann::json& map);
  static std::vector<FxItem> ParseItems(const nlohmann::json& list);
  static std::vector<PopRule> ParsePopRules(const nlohmann::json& list);
  static PopStyle ParseStyle(const std::string& text);
  static PickCondition ParsePickCondition(const std::string& text);
  static CashRule ParseCashRule(const nlohmann::json& map);
  // The string under the key; "" when the key is absent.
  static std::string GetValue(const nlohmann::json& map, const char* key);
  static TextMap ParseTextMap(const nlohmann::json& map);

  // The item named "g" and the index; the first item when none is; an empty item when there
  // are no items at all.
  FxItem GetFxItemByIndex(int index) const;
};

}  // namespace fx
