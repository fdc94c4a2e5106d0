/*
 * Converts between clock instants and local date-time text that carries a UTC offset. Format and
 * FileStamp both round down to whole seconds and let localtime_r apply the process's zone, but
 * only Format writes the offset, so only its text can be read back as an instant. Parse walks the
 * text once from left to right, with Digits and Expect advancing one shared position, then checks
 * the ranges and takes the offset off. It never consults the local zone.
 */
#include "persistence/LocalDateTime.h"

#include <fmt/format.h>

#include <cstdlib>
#include <ctime>

#include "engine/core/Time.h"

namespace persistence {

namespace {

// `count` decimal digits at `pos`, advancing it.
std::optional<int> Digits(std::string_view text, size_t& pos, size_t count) {
  // The width is exact: too few characters or a non-digit gives nothing and leaves `pos` where it
  // was.
  if (pos + count > text.size()) return std::nullopt;
  int value = 0;
  for (size_t i = 0; i < count; ++i) {
    char c = text[pos + i];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  pos += count;
  return value;
}

bool Expect(std::string_view text, size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}

}  // namespace

std::string LocalDateTime::Format(TimePoint t) {
  using namespace std::chrono;
  // floor goes to the earlier second even before 1970: half a second before the epoch becomes -1,
  // where a plain cast would give 0.
  std::time_t secs = static_cast<std::time_t>(floor<seconds>(t).time_since_epoch().count());
  std::tm local{};
  localtime_r(&secs, &local);
  long offset = local.tm_gmtoff;
  char sign = offset < 0 ? '-' : '+';
  // The sign is already taken, so the divisions below work on a positive number: -12600 seconds
  // gives '-', then 3 and 30, written "-03:30".
  offset = std::labs(offset);
  std::string text = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}{}{:02}:{:02}", local.tm_year + 1900,
                                 local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, sign,
                                 offset / 3600, offset / 60 % 60);
  // Zones of old dates may be offset by odd seconds; keep them so the text stays exact.
  if (offset % 60 != 0) text += fmt::format(":{:02}", offset % 60);
  return text;
}

std::string LocalDateTime::FileStamp() {
  using namespace std::chrono;
  std::time_t secs = static_cast<std::time_t>(floor<seconds>(engine::WallClock::Now()).time_since_epoch().count());
  std::tm local{};
  localtime_r(&secs, &local);
  return fmt::format("{:04}{:02}{:02}T{:02}{:02}{:02}", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                     local.tm_hour, local.tm_min, local.tm_sec);
}

std::optional<LocalDateTime::TimePoint> LocalDateTime::Parse(std::string_view text) {
  using namespace std::chrono;
  size_t pos = 0;
  auto year = Digits(text, pos, 4);
  if (!year || !Expect(text, pos, '-')) return std::nullopt;
  auto month = Digits(text, pos, 2);
  if (!month || !Expect(text, pos, '-')) return std::nullopt;
  auto day = Digits(text, pos, 2);
  if (!day || !Expect(text, pos, 'T')) return std::nullopt;
  auto hour = Digits(text, pos, 2);
  if (!hour || !Expect(text, pos, ':')) return std::nullopt;
  auto minute = Digits(text, pos, 2);
  if (!minute || !Expect(text, pos, ':')) return std::nullopt;
  auto second = Digits(text, pos, 2);
  if (!second || pos >= text.size() || (text[pos] != '+' && text[pos] != '-')) return std::nullopt;
  int sign = text[pos++] == '-' ? -1 : 1;
  auto offHours = Digits(text, pos, 2);
  if (!offHours || !Expect(text, pos, ':')) return std::nullopt;
  auto offMinutes = Digits(text, pos, 2);
  if (!offMinutes) return std::nullopt;
  int offSeconds = 0;
  // The offset's seconds are optional, matching what Format adds for odd offsets. Whatever else
  // follows the minutes is refused, as the text must end here.
  if (pos < text.size()) {
    auto s = Expect(text, pos, ':') ? Digits(text, pos, 2) : std::nullopt;
    if (!s || *s >= 60 || pos != text.size()) return std::nullopt;
    offSeconds = *s;
  }
  year_month_day date{std::chrono::year(*year), std::chrono::month(static_cast<unsigned>(*month)),
                      std::chrono::day(static_cast<unsigned>(*day))};
  // Digits only proves two digits, so ranges are checked before the arithmetic: hour 25 would
  // otherwise roll quietly into the next day. 30 February and a second of 60 are refused too.
  if (!date.ok() || *hour > 23 || *minute > 59 || *second > 59 || *offHours > 23 || *offMinutes > 59)
    return std::nullopt;
  seconds offset = hours(*offHours) + minutes(*offMinutes) + seconds(offSeconds);
  // Local time minus its offset is UTC: 14:07:09+01:00 becomes 13:07:09, and 14:07:09-03:30
  // becomes 17:37:09.
  sys_seconds instant = sys_days(date) + hours(*hour) + minutes(*minute) + seconds(*second) - sign * offset;
  return time_point_cast<system_clock::duration>(instant);
}

std::string LocalDateTime::Now() { return Format(engine::WallClock::Now()); }

}  // namespace persistence
