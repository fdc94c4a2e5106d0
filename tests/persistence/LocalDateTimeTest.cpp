#include "persistence/LocalDateTime.h"

#include <gtest/gtest.h>

#include "persistence/PersistenceFixture.h"

using persistence::LocalDateTime;

namespace {

using namespace std::chrono;
using LocalDateTimeTest = PersistenceFixture;

system_clock::time_point At(int64_t unixSeconds) { return system_clock::time_point(seconds(unixSeconds)); }

TEST_F(LocalDateTimeTest, WritesLocalTimeWithItsOffsetAndReadsItBack) {
  const std::pair<int64_t, const char*> cases[] = {
      {1709644029, "2024-03-05T14:07:09+01:00"},  // winter time
      {1720000000, "2024-07-03T11:46:40+02:00"},  // summer time
      {1729989000, "2024-10-27T02:30:00+02:00"},  // the repeated hour, first time round
      {1729992600, "2024-10-27T02:30:00+01:00"},  // ... and second time round
      {0, "1970-01-01T01:00:00+01:00"},
  };
  for (const auto& [unix, text] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(LocalDateTime::Format(At(unix)), text);
    EXPECT_EQ(LocalDateTime::Parse(text), At(unix));
  }
}

TEST_F(LocalDateTimeTest, DropsFractionsOfASecond) {
  EXPECT_EQ(LocalDateTime::Format(At(1709644029) + milliseconds(999)), "2024-03-05T14:07:09+01:00");
}

TEST_F(LocalDateTimeTest, ReadsTextFromOtherZones) {
  EXPECT_EQ(LocalDateTime::Parse("2024-03-05T08:07:09-05:00"), At(1709644029));
  EXPECT_EQ(LocalDateTime::Parse("2024-03-05T18:52:09+05:45"), At(1709644029));
  EXPECT_EQ(LocalDateTime::Parse("1900-01-01T00:00:00+00:53:28"), At(-2208988800 - 3208));
}

// The two days the clock changes, every second: the skipped hour of spring (a 23-hour day) and
// the repeated hour of autumn (a 25-hour day), where a local time alone would be ambiguous.
TEST_F(LocalDateTimeTest, EverySecondOfBothClockChangeDaysReadsBack) {
  const std::pair<int64_t, int64_t> days[] = {
      {1711839600, 23 * 3600},  // 2024-03-31T00:00:00+01:00
      {1729980000, 25 * 3600},  // 2024-10-27T00:00:00+02:00
  };
  for (const auto& [midnight, length] : days)
    for (int64_t t = midnight; t < midnight + length; ++t) {
      auto text = LocalDateTime::Format(At(t));
      ASSERT_EQ(LocalDateTime::Parse(text), At(t)) << text;
    }
}

// A stride of 3,607 s (an hour and seven seconds) through a leap year meets every date, the 29th
// of February among them, each at about 24 times of day with ever-changing minutes and seconds.
TEST_F(LocalDateTimeTest, AStrideOfAnHourAndSevenSecondsThroughALeapYearReadsBack) {
  for (int64_t t = 1704067200; t < 1704067200 + 366 * 86400; t += 3607) {
    auto text = LocalDateTime::Format(At(t));
    ASSERT_EQ(LocalDateTime::Parse(text), At(t)) << text;
  }
}

TEST_F(LocalDateTimeTest, RefusesOtherText) {
  for (const char* text : {"", "05/03/2024 14:07:09", "2024-03-05 14:07:09+01:00", "2024-03-05T14:07:09",
                           "2024-03-05T14:07:09Z", "2024-02-30T14:07:09+01:00", "2024-03-05T24:00:00+01:00",
                           "2024-03-05T14:60:09+01:00", "2024-03-05T14:07:09+01:00 ", "2024-3-5T14:07:09+01:00",
                           "2024-03-05T14:07:09+0100", "2024-03-05T14:07:09+01:00:7"}) {
    EXPECT_FALSE(LocalDateTime::Parse(text)) << text;
  }
}

}  // namespace
