/*
 * Strips the prefixes from the text, then turns each pair of digits into a channel from 0 to 1.
 */
#include "shell/ColorHelper.h"

#include <stdexcept>

namespace shell {

namespace {
void EraseAll(std::string& text, const std::string& part) {
  // Each search restarts at the front, so a part that an erase has just joined together is removed
  // too.
  for (size_t at; (at = text.find(part)) != std::string::npos;) text.erase(at, part.size());
}

int Digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  throw std::invalid_argument(std::string("not a hexadecimal digit: '") + c + "'");
}

float Channel(const std::string& hex, size_t at) {
  // "80" gives 8 * 16 + 0 = 128, and 128 / 255 is about 0.502.
  return static_cast<float>(Digit(hex[at]) * 16 + Digit(hex[at + 1])) / 255.f;
}
}  // namespace

engine::Color ColorHelper::HexToColor(std::string hex) {
  EraseAll(hex, "0x");
  EraseAll(hex, "#");
  if (hex.size() < 6) throw std::invalid_argument("a colour needs six hexadecimal digits: \"" + hex + "\"");
  // Only exactly eight digits carry an alpha; at any other length the digits after the sixth are
  // ignored and the colour is opaque.
  float alpha = hex.size() == 8 ? Channel(hex, 6) : 1.f;
  return {Channel(hex, 0), Channel(hex, 2), Channel(hex, 4), alpha};
}

}  // namespace shell
