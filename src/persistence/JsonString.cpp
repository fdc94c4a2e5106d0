#include "persistence/JsonString.h"

#include <fmt/format.h>

#include "persistence/Unicode.h"

namespace persistence {

namespace {
void AppendUnit(uint32_t unit, std::string& out) { out += fmt::format("\\u{:04x}", unit); }
}  // namespace

void JsonString::Append(std::string& out, std::string_view text, BeyondAscii beyondAscii) {
  out += '"';
  for (size_t i = 0; i < text.size();) {
    uint32_t cp = 0xFFFD;
    if (auto decoded = Unicode::NextUtf8(text, i)) {
      cp = *decoded;
    } else {
      ++i;  // one ill-formed byte consumed
    }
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
    } else if (cp >= 127 && beyondAscii == BeyondAscii::Utf8) {
      Unicode::AppendUtf8(out, cp);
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

}  // namespace persistence
