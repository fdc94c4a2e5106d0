/*
 * Writes a JSON tree by recursion, with all calls appending to one string. WriteValue picks the
 * form by type and hands keys and string values to WriteString, which emits printable ASCII only.
 * Numbers share one shortest-text helper with FloatText.
 */
#include "fx/FxJson.h"

#include <charconv>
#include <cmath>
#include <fmt/format.h>

#include "persistence/Unicode.h"

namespace {
void AppendUnit(uint32_t unit, std::string& out) { out += fmt::format("\\u{:04x}", unit); }

template <class T>
std::string Shortest(T value) {
  // to_chars without a precision picks the fewest digits that read back exactly and ignores the
  // locale. The buffer is ample for 64-bit integers and doubles.
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, res.ptr);
}
}  // namespace

std::string FxJson::Write(const nlohmann::ordered_json& value) {
  std::string out;
  WriteValue(value, out);
  return out;
}

nlohmann::ordered_json FxJson::FromMap(const FxStringMap& map) {
  nlohmann::ordered_json obj = nlohmann::ordered_json::object();
  for (const auto& [k, v] : map) obj[k] = v;
  return obj;
}

std::string FxJson::FloatText(float value) { return Shortest(value); }

void FxJson::WriteValue(const nlohmann::ordered_json& value, std::string& out) {
  using T = nlohmann::ordered_json::value_t;
  switch (value.type()) {
    case T::object: {
      out += '{';
      bool first = true;
      for (const auto& [k, v] : value.items()) {
        if (!first) out += ',';
        first = false;
        WriteString(k, out);
        out += ':';
        WriteValue(v, out);
      }
      out += '}';
      break;
    }
    case T::array: {
      out += '[';
      for (size_t i = 0; i < value.size(); ++i) {
        if (i) out += ',';
        WriteValue(value[i], out);
      }
      out += ']';
      break;
    }
    case T::string: WriteString(value.get_ref<const std::string&>(), out); break;
    case T::boolean: out += value.get<bool>() ? "true" : "false"; break;
    case T::number_integer: out += Shortest(value.get<int64_t>()); break;
    // Kept apart from the signed case, since a value above INT64_MAX would otherwise come out
    // negative.
    case T::number_unsigned: out += Shortest(value.get<uint64_t>()); break;
    case T::number_float: {
      double d = value.get<double>();
      // A whole double has no decimal point here: 550.0 is written as 550.
      out += std::isfinite(d) ? Shortest(d) : "null";  // JSON has no text for NaN or infinity
      break;
    }
    default: out += "null"; break;
  }
}

void FxJson::WriteString(const std::string& text, std::string& out) {
  out += '"';
  // The header has no step: decoding moves the index past a whole character, and the else branch
  // moves it past one bad byte.
  for (size_t i = 0; i < text.size();) {
    // An ill-formed byte becomes U+FFFD, one byte consumed, so the body always parses.
    uint32_t cp = 0xFFFD;
    if (auto decoded = Unicode::NextUtf8(text, i)) {
      cp = *decoded;
    } else {
      ++i;
    }
    switch (cp) {
      // Here continue goes on with the loop over the text, so a short escape skips the numeric
      // forms below.
      case '"': out += "\\\""; continue;
      case '\\': out += "\\\\"; continue;
      case '\b': out += "\\b"; continue;
      case '\f': out += "\\f"; continue;
      case '\n': out += "\\n"; continue;
      case '\r': out += "\\r"; continue;
      case '\t': out += "\\t"; continue;
      default: break;
    }
    if (cp >= 32 && cp <= 126) {
      out += static_cast<char>(cp);
    } else if (cp > 0xFFFF) {
      // Splits the code point into a surrogate pair. U+1F600 less 0x10000 is 0xF600; its upper
      // bits 0x3D give d83d and its low ten bits 0x200 give de00.
      cp -= 0x10000;
      AppendUnit(0xD800 + (cp >> 10), out);
      AppendUnit(0xDC00 + (cp & 0x3FF), out);
    } else {
      AppendUnit(cp, out);
    }
  }
  out += '"';
}
