/*
 * Checks a JSON body against a list of dotted member paths and kinds, and reads members by the
 * same paths. FirstFault and At both resolve a path through Find, and the Integer kind is tested
 * with the conversion that callers can read the number with, so check and use agree.
 */
#include "server/JsonShape.h"

#include <cmath>
#include <limits>

namespace rules {

namespace {

// Walks one object per key: "cash_info.amount" looks up "cash_info", then "amount" inside it. A
// step into anything but an object, arrays included, counts as missing. The pointer leads into
// `body`, and a key that itself contains a dot cannot be reached.
const nlohmann::json* Find(const nlohmann::json& body, std::string_view path) {
  const nlohmann::json* node = &body;
  while (true) {
    const size_t dot = path.find('.');
    const std::string key(path.substr(0, dot));
    if (!node->is_object()) return nullptr;
    const auto it = node->find(key);
    if (it == node->end()) return nullptr;
    node = &*it;
    if (dot == std::string_view::npos) return node;
    path.remove_prefix(dot + 1);
  }
}

bool HasKind(const nlohmann::json& value, MemberKind kind) {
  switch (kind) {
    case MemberKind::String: return value.is_string();
    case MemberKind::StringOrNull: return value.is_string() || value.is_null();
    case MemberKind::Integer: return JsonShape::Integer(value).has_value();
    case MemberKind::Object: return value.is_object();
  }
  return false;
}

const char* KindName(MemberKind kind) {
  switch (kind) {
    case MemberKind::String: return "string";
    case MemberKind::StringOrNull: return "string or null";
    case MemberKind::Integer: return "whole number";
    case MemberKind::Object: return "object";
  }
  return "?";
}

}  // namespace

std::optional<std::string> JsonShape::FirstFault(const nlohmann::json& body, std::span<const Member> members) {
  for (const Member& member : members) {
    const nlohmann::json* value = Find(body, member.path);
    // A StringOrNull member must still be present: null passes, absence does not.
    if (value == nullptr) return "missing member " + std::string(member.path);
    if (!HasKind(*value, member.kind)) {
      return "member " + std::string(member.path) + " is not a " + KindName(member.kind);
    }
  }
  return std::nullopt;
}

std::optional<int64_t> JsonShape::Integer(const nlohmann::json& value) {
  // Must come before is_number_integer, which is true for unsigned values too: 9223372036854775808
  // would pass there and not fit int64_t.
  if (value.is_number_unsigned()) {
    const auto u = value.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
    return static_cast<int64_t>(u);
  }
  if (value.is_number_integer()) return value.get<int64_t>();
  if (value.is_number_float()) {
    const double d = value.get<double>();
    // 2^53: beyond it a double no longer tells neighbouring whole numbers apart.
    constexpr double EXACT = 9007199254740992.0;
    // 550.0 gives 550, 550.5 fails the trunc test and 1e300 the bound, which also keeps the cast
    // within int64_t.
    if (std::isfinite(d) && std::trunc(d) == d && std::fabs(d) <= EXACT) return static_cast<int64_t>(d);
  }
  return std::nullopt;
}

const nlohmann::json& JsonShape::At(const nlohmann::json& body, std::string_view path) {
  const nlohmann::json* value = Find(body, path);
  if (value == nullptr) throw std::out_of_range("missing member " + std::string(path));
  return *value;
}

}  // namespace rules
