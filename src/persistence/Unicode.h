#pragma once
// UTF-8 decoding and encoding, and the UTF-16 little-endian form the password cipher works on.
#include <optional>
#include <string>
#include <string_view>

namespace persistence {

class Unicode {
 public:
  // The code point at `i` (advancing `i` past it), or nothing for an ill-formed sequence
  // (`i` unchanged): overlong forms, surrogates and values above U+10FFFF are refused.
  static std::optional<char32_t> NextUtf8(std::string_view s, size_t& i);
  static void AppendUtf8(std::string& out, char32_t cp);

  // UTF-16LE bytes (no byte-order mark), or nothing when `utf8` is not well-formed UTF-8.
  static std::optional<std::string> Utf16LeFromUtf8(std::string_view utf8);
  // UTF-8 text, or nothing for an odd byte count or an unpaired surrogate.
  static std::optional<std::string> Utf8FromUtf16Le(std::string_view utf16le);
};

}  // namespace persistence
