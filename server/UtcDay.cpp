/*
 * Converts between a Unix millisecond count and the text of its UTC day.
 */
#include "server/UtcDay.h"

#include <chrono>
#include <cstdio>

namespace rules {

std::string UtcDay::Of(int64_t unixMs) {
  using namespace std::chrono;
  // floor rounds towards the past, so times before 1970 keep their day: -1 ms gives 1969-12-31.
  const sys_days day = floor<days>(sys_time<milliseconds>(milliseconds(unixMs)));
  const year_month_day ymd(day);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                static_cast<unsigned>(ymd.day()));
  return text;
}

std::optional<int64_t> UtcDay::Start(const std::string& day) {
  int y = 0;
  unsigned m = 0, d = 0;
  char tail = 0;
  // Exactly three conversions must succeed; a fourth means something follows the day, as in
  // "2024-01-1x".
  if (day.size() != 10 || std::sscanf(day.c_str(), "%4d-%2u-%2u%c", &y, &m, &d, &tail) != 3) return std::nullopt;
  using namespace std::chrono;
  const year_month_day ymd{year(y), month(m), std::chrono::day(d)};
  // Refuses days the calendar lacks, such as 2023-02-29.
  if (!ymd.ok()) return std::nullopt;
  return duration_cast<milliseconds>(sys_days(ymd).time_since_epoch()).count();
}

}  // namespace rules
