#pragma once
// Strict reading of the rule server's JSON: each reader either yields a value of exactly the
// type asked for or throws, naming the key, so that a document is taken whole or not at all.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace fx {

class FxFields {
 public:
  using Json = nlohmann::json;

  static const Json& Object(const Json& parent, const char* key);
  static const Json& Array(const Json& parent, const char* key);
  static const Json& AsObject(const Json& value, const char* what);
  // A string member; a null value reads as "".
  static std::string String(const Json& parent, const char* key);
  // A string member that may not be null.
  static std::string Text(const Json& parent, const char* key);
  static std::string AsString(const Json& value, const char* what);
  // A number written without a decimal point that fits 64 bits.
  static int64_t Integer(const Json& parent, const char* key);
  // Text holding a decimal 32-bit integer: optional blanks around, an optional sign, digits.
  static int32_t Int32Text(const std::string& text, const char* what);

 private:
  static const Json& Member(const Json& parent, const char* key);
};

}  // namespace fx
