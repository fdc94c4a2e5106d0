// Amount texts of the reward economy.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "economy/CurrencyHelper.h"

using economy::CurrencyHelper;

namespace {

// Compares three ways of writing an amount with tables of expected texts: grouped thousands, a
// short form by digit count, and a short form with up to two decimals. A failing row prints its
// number. Grouping starts strictly above 1000: 1000 stays 1000, while 1000.4 becomes 1,000.
TEST(CurrencyHelper, ThousandStringGroupsOnlyAboveAThousand) {
  const struct {
    float value;
    const char* text;
  } cases[] = {{1000, "1000"},   {5000, "5,000"}, {1234.5f, "1,235"}, {1000.4f, "1,000"},
               {1234567, "1,234,567"}, {2.5f, "2.5"}, {3, "3"},       {0.07f, "0.07"},
               {999.99f, "999.99"},    {0, "0"},      {-2500, "-2500"}};
  for (const auto& c : cases) EXPECT_EQ(CurrencyHelper::ConvertToThousandString(c.value), c.text) << c.value;
}

// The comma groups thousands in 1,234 but marks the decimal in 1,2M. INT_MIN has no positive int
// counterpart, so its row catches a sign flip done in int.
TEST(CurrencyHelper, ShortThousandStringByDigitCount) {
  const struct {
    int gold;
    bool force4;
    const char* text;
  } cases[] = {{1234567, false, "1,2M"},  {12345678, false, "12,3M"}, {123456789, false, "123M"},
               {1234567890, false, "1B"}, {12345, false, "12K"},     {1234, false, "1,234"},
               {1234, true, "1K"},        {999, true, "999"},        {-12345, false, "-12K"},
               {INT_MIN, false, "-2B"}};
  for (const auto& c : cases)
    EXPECT_EQ(CurrencyHelper::ConvertToShortThousandString(c.gold, c.force4), c.text) << c.gold;
}

// 1005 is 1.005 thousand, which becomes 1.00 and, without its zeros, 1K. An amount below minCheck
// stays long: 1234 gives 1,234 against 5000 but 1.23K against 0.
TEST(CurrencyHelper, TycoonStringKeepsTwoDecimalsWithoutTrailingZeros) {
  const struct {
    int64_t gold, minCheck;
    const char* text;
  } cases[] = {{7, 0, "7"},         {999, 0, "999"},         {1234, 0, "1.23K"},       {1200, 0, "1.2K"},
               {1050, 0, "1.05K"},  {1005, 0, "1K"},         {2500000, 0, "2.5M"},     {3000000000, 0, "3B"},
               {4560000000000, 0, "4.56T"}, {1000000000000000, 0, "1Q"}, {1234, 5000, "1,234"},
               {50, 100, "50"}};
  for (const auto& c : cases) EXPECT_EQ(CurrencyHelper::ConvertToTycoonString(c.gold, c.minCheck), c.text) << c.gold;
}

}  // namespace
