/*
 * Turns a signed count of cents into dollar text with integer arithmetic alone, so nothing is
 * rounded.
 */
#pragma once
// Cents as the operators read them: "$12.34", "-$0.05".
#include <cstdint>
#include <cstdio>
#include <string>

namespace rules {

class MoneyText {
 public:
  static std::string Dollars(int64_t cents) {
    // Negating as unsigned stays defined even for the smallest int64_t; -1234 gives 1234.
    const uint64_t magnitude = cents < 0 ? 0 - static_cast<uint64_t>(cents) : static_cast<uint64_t>(cents);
    char text[32];
    std::snprintf(text, sizeof text, "%s$%llu.%02llu", cents < 0 ? "-" : "", static_cast<unsigned long long>(magnitude / 100),
                  static_cast<unsigned long long>(magnitude % 100));
    return text;
  }
};

}  // namespace rules
