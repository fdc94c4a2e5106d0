#pragma once
// The engine's counters in the game's key-value preferences. Every key is prefixed, and every
// key written here is recorded with its value type in a registry preference, so the whole set
// can be listed (for the server's review and for analytics) without knowing the names.
#include <functional>
#include <optional>
#include <string>

#include "fx/FxJson.h"

namespace fx {

class FxStore {
 public:
  static constexpr const char* keyPrefix = "FX_SDK_";
  static constexpr const char* ALL_KEYS = "FX_SDK_all_keys";
  enum TypeCode { TYPE_INT = 1, TYPE_STRING = 2, TYPE_FLOAT = 3 };

  static std::string GetString(const std::string& name, const std::string& defaultValue);
  static int GetInt(const std::string& name, int defaultValue = 0);
  static float GetFloat(const std::string& name, float defaultValue = 0);
  static void SetString(const std::string& name, const std::string& value);
  static void SetInt(const std::string& name, int value);
  static void SetFloat(const std::string& name, float value);
  static void AddInt(const std::string& name, int value);
  static void AddFloat(const std::string& name, float value);
  static void Save();

  // Registered counters by name, the currency's suffix dropped from its own keys.
  static FxStringMap GetAll(const std::string& currency);
  // Registered counters under their registry entries ("FX_SDK_active_day-1").
  static FxStringMap GetAll();
  // Calls `visit(fullKey, typeCode)` for every registry entry, in first-write order.
  static void ForEachKey(const std::function<void(const std::string&, int)>& visit);

 private:
  static const std::string& ReadKey(const std::string& name);
  static void InnerSetInt(const std::string& key, int value);
  static void InnerSetFloat(const std::string& key, float value);
  static void InnerSetString(const std::string& key, const std::string& value);
  static void RecordKey(const std::string& key, int type);
  static std::optional<std::string> ValueText(const std::string& fullKey, int type);
};

}  // namespace fx
