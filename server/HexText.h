#pragma once
// Bytes as lowercase hex, two digits a byte: digests, random ids and tokens.
#include <span>
#include <string>

namespace rules {

class HexText {
 public:
  static std::string Of(std::span<const unsigned char> bytes) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const unsigned char b : bytes) {
      text.push_back(DIGITS[b >> 4]);
      text.push_back(DIGITS[b & 0x0f]);
    }
    return text;
  }
};

}  // namespace rules
