#pragma once
// A JSON string literal as the game's writers spell it: the quote, the backslash and the five
// control characters with short escapes, other control characters as \u with four lowercase hex
// digits, and ill-formed UTF-8 as U+FFFD, so the text always parses again. Characters beyond
// ASCII are either escaped too (signed request bodies, checked byte for byte against a fixed
// spelling) or kept as their UTF-8 bytes (the save file, whose stored form is plain UTF-8).
#include <string>
#include <string_view>

namespace persistence {

class JsonString {
 public:
  enum class BeyondAscii { Escaped, Utf8 };
  static void Append(std::string& out, std::string_view text, BeyondAscii beyondAscii);
};

}  // namespace persistence
