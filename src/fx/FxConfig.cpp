#include "fx/FxConfig.h"

#include <fmt/format.h>

#include "fx/FxBase.h"
#include "fx/FxFields.h"

namespace fx {

using F = FxFields;

std::shared_ptr<FxConfig> FxConfig::Parse(const std::string& text) {
  FxBase::Log("ready to parse {}", text);
  // With exceptions switched off, broken JSON comes back as a discarded value. That is not an
  // object, so it leaves by the same exit as a top-level array.
  auto doc = nlohmann::json::parse(text, nullptr, false);
  if (!doc.is_object()) {
    FxBase::Log("fx:parse json error {}", text);
    return nullptr;
  }
  try {
    auto config = std::make_shared<FxConfig>();
    config->code = static_cast<FxConfigCode>(F::Integer(F::Object(doc, "state"), "code"));
    // Any other code still yields a non-null config, without rules, so a caller has to check the
    // code as well as the pointer.
    if (config->code != FxConfigCode::pass) {
      FxBase::Log("fx:get config but code is 1");
      return config;
    }
    const auto& data = F::Object(doc, "data");
    for (const auto& element : F::Array(data, "totalConfigs")) {
      FxRule rule = FxRule::Parse(F::AsObject(element, "totalConfigs"));
      // The key needs its own copy because the rule is moved from in the next call. If a currency
      // appears twice, the later rule replaces the earlier.
      std::string currency = rule.currency;
      config->rules.insert_or_assign(currency, std::move(rule));
    }
    config->configVersion = F::String(F::Object(data, "globalConfig"), "config_version");
    if (FxBase::debug) FxBase::Log("fx:get api correct and parse finish " + config->ToString());
    return config;
  } catch (const std::exception& e) {
    FxBase::LogException("fx:parse json error " + text, e.what());
    return nullptr;
  }
}

// The pointer leads into this config's own map, so it must not outlive the config. An unknown
// currency gives null.
FxRule* FxConfig::GetRule(const std::string& currency) {
  auto it = rules.find(currency);
  return it == rules.end() ? nullptr : &it->second;
}

std::string FxConfig::ToString() const {
  std::string currencies;
  for (const auto& [currency, rule] : rules)
    currencies += fmt::format("{}{}({} items, {} pop rules)", currencies.empty() ? "" : ", ", currency,
                              rule.items.size(), rule.popRules.size());
  return fmt::format("code:{} version:{} rules:[{}]", static_cast<int64_t>(code), configVersion, currencies);
}

}  // namespace fx
