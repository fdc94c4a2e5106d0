/*
 * Turns amounts into display text in three styles: plain or comma-grouped, short forms picked by
 * digit count, and a unit letter with up to two decimals. The first style is also the building
 * block of the short forms. The short and unit forms cut digits off instead of rounding, so they
 * do not show more than the amount.
 */
#include "economy/CurrencyHelper.h"

#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

namespace economy {

namespace {
// Commas between groups of three digits of a whole number.
std::string Grouped(int64_t value) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits left are a multiple of three: 1234567 gets one with six
    // left and one with three left, giving 1,234,567.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return value < 0 ? "-" + out : out;
}

std::string HeadAsThousandString(const std::string& text, size_t length) {
  return CurrencyHelper::ConvertToThousandString(static_cast<float>(std::atoi(text.substr(0, length).c_str())));
}
}  // namespace

std::string CurrencyHelper::ToGeneralString(float value) {
  std::string text = fmt::format("{:.7g}", value);
  // From 10,000,000 up this format switches to an exponent, so 1e+07 becomes 1E+07.
  for (char& c : text)
    if (c == 'e') c = 'E';
  return text;
}

float CurrencyHelper::RoundCents(float dollars) { return std::round(dollars * 100.f) / 100.f; }

std::string CurrencyHelper::ConvertToThousandString(float value) {
  // Exactly 1000 stays "1000", while 1234.56 loses its cents and reads "1,235".
  if (value > 1000) return Grouped(std::llround(static_cast<double>(value)));
  return ToGeneralString(value);
}

std::string CurrencyHelper::ConvertToShortThousandString(int gold, bool forceLength_4) {
  const std::string text = std::to_string(gold);
  const size_t length = text.size();
  if (length > 9) return HeadAsThousandString(text, length - 9) + "B";
  // The digit after the comma is the first one cut off, a decimal: 12345678 gives "12,3M".
  if (length == 7 || length == 8) return HeadAsThousandString(text, length - 6) + "," + text[length - 6] + "M";
  if (length == 9) return HeadAsThousandString(text, 3) + "M";
  // forceLength_4 starts the K form one digit earlier: 1234 reads "1K" with it and "1,234"
  // without.
  if ((length > 4 && !forceLength_4) || (length > 3 && forceLength_4)) return HeadAsThousandString(text, length - 3) + "K";
  return ConvertToThousandString(static_cast<float>(gold));
}

std::string CurrencyHelper::ConvertToTycoonString(int64_t _gold, int64_t _minGoldCheck) {
  if (_gold < 10) return std::to_string(_gold);
  if (_minGoldCheck >= _gold) return Grouped(_gold);
  if (_gold < 1000) return std::to_string(_gold);
  struct Unit {
    int64_t below, size;
    const char* letter;
  };
  static constexpr Unit kUnits[] = {{1'000'000, 1'000, "K"},
                                    {1'000'000'000, 1'000'000, "M"},
                                    {1'000'000'000'000, 1'000'000'000, "B"},
                                    {1'000'000'000'000'000, 1'000'000'000'000, "T"}};
  int64_t unit = 1'000'000'000'000'000;
  const char* letter = "Q";
  // The units ascend, so the first limit above the amount decides; from 10^15 none matches and Q
  // stays.
  for (const Unit& u : kUnits)
    if (_gold < u.below) {
      unit = u.size;
      letter = u.letter;
      break;
    }
  const int64_t whole = _gold / unit;
  // For 1239 the remainder 239 over 10 gives 23, so "1.23K". Below, 5 needs a leading zero (".05")
  // and 20 drops its last one (".2").
  int64_t fraction = (_gold % unit) / (unit / 100);  // two digits
  if (fraction == 0) return std::to_string(whole) + letter;
  if (fraction < 10) return std::to_string(whole) + ".0" + std::to_string(fraction) + letter;
  if (fraction % 10 == 0) fraction /= 10;
  return std::to_string(whole) + "." + std::to_string(fraction) + letter;
}

}  // namespace economy
