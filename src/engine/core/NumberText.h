#pragma once
// Reading a number from a command-line or settings value: the whole text, nothing before or after.
#include <charconv>
#include <optional>
#include <string_view>

namespace engine {

template <class T>
std::optional<T> NumberFromText(std::string_view text) {
  T value{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace engine
