#include "fx/FxFields.h"

#include <charconv>
#include <fmt/format.h>
#include <stdexcept>

namespace fx {

namespace {
[[noreturn]] void Unreadable(const std::string& what, const char* wanted) {
  throw std::runtime_error(fmt::format("\"{}\" is not {}", what, wanted));
}
}  // namespace

const FxFields::Json& FxFields::Member(const Json& parent, const char* key) {
  // Tested first because find on a non-object simply reports the end, which would read as a
  // missing key.
  if (!parent.is_object()) Unreadable(key, "inside an object");
  auto it = parent.find(key);
  if (it == parent.end()) throw std::runtime_error(fmt::format("\"{}\" is missing", key));
  return *it;
}

const FxFields::Json& FxFields::Object(const Json& parent, const char* key) { return AsObject(Member(parent, key), key); }

const FxFields::Json& FxFields::Array(const Json& parent, const char* key) {
  const Json& v = Member(parent, key);
  if (!v.is_array()) Unreadable(key, "an array");
  return v;
}

const FxFields::Json& FxFields::AsObject(const Json& value, const char* what) {
  if (!value.is_object()) Unreadable(what, "an object");
  return value;
}

std::string FxFields::String(const Json& parent, const char* key) { return AsString(Member(parent, key), key); }

std::string FxFields::Text(const Json& parent, const char* key) {
  const Json& v = Member(parent, key);
  if (!v.is_string()) Unreadable(key, "a string");
  return v.get<std::string>();
}

std::string FxFields::AsString(const Json& value, const char* what) {
  if (value.is_null()) return "";
  if (!value.is_string()) Unreadable(what, "a string");
  return value.get<std::string>();
}

int64_t FxFields::Integer(const Json& parent, const char* key) {
  const Json& v = Member(parent, key);
  // The JSON parser stores negative integers as signed and the rest as unsigned, so this line
  // takes the former and the next the latter. 9223372036854775808 is one past the limit and
  // throws, as does 1.0.
  if (v.is_number_integer() && !v.is_number_unsigned()) return v.get<int64_t>();
  if (v.is_number_unsigned() && v.get<uint64_t>() <= static_cast<uint64_t>(INT64_MAX)) return v.get<int64_t>();
  Unreadable(key, "an integer");
}

int32_t FxFields::Int32Text(const std::string& text, const char* what) {
  size_t begin = text.find_first_not_of(" \t");
  size_t end = text.find_last_not_of(" \t");
  if (begin == std::string::npos) Unreadable(what, "a decimal integer");
  const char* first = text.data() + begin;
  const char* last = text.data() + end + 1;
  // from_chars accepts a minus but no plus, so a plus is skipped: " +7 " gives 7. In "+-7" it
  // stays and makes the parse fail.
  if (*first == '+' && last - first > 1 && first[1] != '-') ++first;
  int32_t value = 0;
  auto [ptr, ec] = std::from_chars(first, last, value);
  // The error code catches overflow such as 2147483648, and the pointer catches leftovers such as
  // the "a" in "12a".
  if (ec != std::errc() || ptr != last) Unreadable(what, "a decimal integer");
  return value;
}

}  // namespace fx
