#include "fx/FxJson.h"

#include <charconv>
#include <cmath>
#include <fmt/format.h>

namespace {
void AppendUnit(uint32_t unit, std::string& out) { out += fmt::format("\\u{:04x}", unit); }

// Decodes one UTF-8 sequence at `i`; malformed bytes come back as U+FFFD, one byte consumed.
uint32_t NextCodePoint(const std::string& s, size_t& i) {
  auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = byte(i);
  int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
  if (len == 0 || i + len > s.size()) return ++i, 0xFFFD;
  uint32_t cp = len == 1 ? c : c & (0xFF >> (len + 1));
  for (int k = 1; k < len; ++k) {
    unsigned char cc = byte(i + k);
    if ((cc >> 6) != 0x2) return ++i, 0xFFFD;
    cp = (cp << 6) | (cc & 0x3F);
  }
  static constexpr uint32_t MIN_FOR_LENGTH[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < MIN_FOR_LENGTH[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return ++i, 0xFFFD;
  i += len;
  return cp;
}

template <class T>
std::string Shortest(T value) {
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
    case T::number_unsigned: out += Shortest(value.get<uint64_t>()); break;
    case T::number_float: {
      double d = value.get<double>();
      out += std::isfinite(d) ? Shortest(d) : "null";  // JSON has no text for NaN or infinity
      break;
    }
    default: out += "null"; break;
  }
}

void FxJson::WriteString(const std::string& text, std::string& out) {
  out += '"';
  for (size_t i = 0; i < text.size();) {
    uint32_t cp = NextCodePoint(text, i);
    switch (cp) {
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
      cp -= 0x10000;
      AppendUnit(0xD800 + (cp >> 10), out);
      AppendUnit(0xDC00 + (cp & 0x3FF), out);
    } else {
      AppendUnit(cp, out);
    }
  }
  out += '"';
}
