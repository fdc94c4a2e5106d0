#pragma once
// Code-point steps through UTF-8 text, so editing and line breaking never split a character.
#include <cstddef>
#include <string_view>

namespace engine {

struct Utf8 {
  static bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
  // The start of the character after the one at `pos`.
  static size_t Next(std::string_view s, size_t pos) {
    if (pos >= s.size()) return s.size();
    ++pos;
    while (pos < s.size() && IsContinuation(s[pos])) ++pos;
    return pos;
  }
  // The start of the character before `pos`.
  static size_t Previous(std::string_view s, size_t pos) {
    if (pos == 0) return 0;
    pos = pos > s.size() ? s.size() : pos;
    --pos;
    while (pos > 0 && IsContinuation(s[pos])) --pos;
    return pos;
  }
  static size_t Length(std::string_view s) {
    size_t n = 0;
    for (char c : s) n += !IsContinuation(c);
    return n;
  }
  // The first `count` characters.
  static std::string_view Prefix(std::string_view s, size_t count) {
    size_t pos = 0;
    while (count-- > 0 && pos < s.size()) pos = Next(s, pos);
    return s.substr(0, pos);
  }
};

}  // namespace engine
