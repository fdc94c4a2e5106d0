#pragma once
// Display text for amounts on every screen of the reward economy.
#include <cstdint>
#include <string>

namespace economy {

class CurrencyHelper {
 public:
  // The dollars of an amount in cents, as near as a float holds them: a division, since 0.01f
  // is not a hundredth (9,999,999 cents times 0.01f reads $99999.98).
  static float Dollars(float cents) { return cents / 100.f; }
  // Dollars rounded to whole cents, so sums of float amounts show and compare as the cents they are.
  static float RoundCents(float dollars);
  // Above 1000: a whole number grouped by commas ("5,000"); otherwise the general text.
  static std::string ConvertToThousandString(float value);
  // Shortest text of at most seven significant digits, no trailing zeros ("2.5", "3").
  static std::string ToGeneralString(float value);
  // Short forms by digit count: "1,2M", "123M", "12K", "2B".
  static std::string ConvertToShortThousandString(int gold, bool forceLength_4);
  // "1.23K", "1.2K", "1.05K", "1K"; amounts up to _minGoldCheck are grouped in full.
  static std::string ConvertToTycoonString(int64_t _gold, int64_t _minGoldCheck = 0);
};

}  // namespace economy
