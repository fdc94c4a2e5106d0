#pragma once
// Display text for amounts on every screen of the reward economy.
#include <cstdint>
#include <string>

class CurrencyHelper {
 public:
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
