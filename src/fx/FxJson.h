#pragma once
// The engine's JSON writer. Signed bodies are verified byte for byte by the rule server, so the
// output is fixed: compact, keys in insertion order, only the seven short escapes, every other
// character outside printable ASCII as \u with four lowercase hex digits (UTF-16 units), and
// numbers as the shortest text that reads back to the same value.
#include <nlohmann/json.hpp>

#include <string>

namespace fx {

using FxStringMap = nlohmann::ordered_map<std::string, std::string>;

class FxJson {
 public:
  static std::string Write(const nlohmann::ordered_json& value);
  static nlohmann::ordered_json FromMap(const FxStringMap& map);
  // A float in the platform's general text: shortest round-trip digits ("550", "0.1").
  static std::string FloatText(float value);

 private:
  static void WriteValue(const nlohmann::ordered_json& value, std::string& out);
};

}  // namespace fx
