/*
 * Builds the core configuration from a JSON text. FromJson refuses a text that is not an object,
 * then starts from a default object and overwrites only what is present with the expected type.
 * Member does the key lookup, and ReadText passes strings on to a setter.
 */
#include "services/ZelCoreMobileInfo.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

namespace {
using nlohmann::json;

bool SameName(const std::string& a, const std::string& b) {
  // Sizes are compared first because std::equal reads as many characters from b as a has. Unsigned
  // char matters, as tolower is undefined for negative values.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::tolower(x) == std::tolower(y);
         });
}

// The member of `object` named `name` in any case, or null.
const json* Member(const json& object, const std::string& name) {
  // If several keys differ only in case, the first in iteration order wins.
  for (auto it = object.begin(); it != object.end(); ++it)
    if (SameName(it.key(), name)) return &*it;
  return nullptr;
}

void ReadText(const json& object, const char* name, ZelConfigAppInfo& info,
              void (ZelConfigAppInfo::*set)(std::string)) {
  const json* value = Member(object, name);
  if (value && value->is_string()) (info.*set)(value->get<std::string>());
}
}  // namespace

std::optional<ZelCoreMobileInfo> ZelCoreMobileInfo::FromJson(const std::string& text, std::string& fault) {
  // The false turns exceptions off; bad text yields a discarded value instead.
  const json document = json::parse(text, nullptr, false);
  if (document.is_discarded()) {
    fault = "not JSON";
    return std::nullopt;
  }
  if (!document.is_object()) {
    fault = "not a JSON object";
    return std::nullopt;
  }
  ZelCoreMobileInfo info;
  if (const json* log = Member(document, "IsEnableLog"); log && log->is_boolean()) info._isEnableLog = log->get<bool>();
  if (const json* app = Member(document, "ConfigAppInfo"); app && app->is_object()) {
    ZelConfigAppInfo& out = info._configAppInfo;
    // The setter's name is overloaded; ReadText's parameter type selects the one taking a string.
    ReadText(*app, "IdOrNameApp", out, &ZelConfigAppInfo::IdOrNameApp);
    ReadText(*app, "UrlAssetBundle", out, &ZelConfigAppInfo::UrlAssetBundle);
    ReadText(*app, "UrlConfigAds", out, &ZelConfigAppInfo::UrlConfigAds);
    ReadText(*app, "UrlConfigSocial", out, &ZelConfigAppInfo::UrlConfigSocial);
    ReadText(*app, "UrlConfigSms", out, &ZelConfigAppInfo::UrlConfigSms);
    ReadText(*app, "UrlConfigWebView", out, &ZelConfigAppInfo::UrlConfigWebView);
  }
  return info;
}
