#pragma once
// Checks that a request body has the members the game sends, each of the kind the protocol gives.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace rules {

enum class MemberKind { String, StringOrNull, Integer, Object };

struct Member {
  std::string_view path;  // members of nested objects joined by '.', e.g. "cash_info.amount"
  MemberKind kind;
};

class JsonShape {
 public:
  // "missing member X" or "member X is not a K" for the first member that is wrong; nothing
  // when all are right. `body` must be an object.
  static std::optional<std::string> FirstFault(const nlohmann::json& body, std::span<const Member> members);
  // The value as a whole number: an integer, or a number with a decimal point but no fraction
  // (some writers print 550 as 550.0); nothing for anything else or beyond 64 bits.
  static std::optional<int64_t> Integer(const nlohmann::json& value);
  // The member at `path`; the caller has checked it with FirstFault.
  static const nlohmann::json& At(const nlohmann::json& body, std::string_view path);
};

}  // namespace rules
