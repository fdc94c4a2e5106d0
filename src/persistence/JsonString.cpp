#include "persistence/JsonString.h"

#include <fmt/format.h>

#include "persistence/Unicode.h"

namespace persistence {

namespace {
void AppendUnit(uint32_t unit, std::string& out) { out += fmt::format("\\u{:04x}", unit); }

// Printable ASCII that needs no escape: written as it is, as the loop below would write it.
bool Plain(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 32 && u <= 126 && c != '"' && c != '\\';
}
}  // namespace

void JsonString::Append(std::string& out, std::string_view text, BeyondAscii beyondAscii) {
  out += '"';
  for (size_t i = 0; i < text.size();) {
    // Most text is plain: a run of it is copied at once.
    size_t run = i;
    while (run < text.size() && Plain(text[run])) ++run;
    if (run > i) {
      out.append(text.substr(i, run - i));
      i = run;
      continue;
    }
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
