#pragma once
// The text form of a moment as the player model keeps it (`lastLogin`): local date and time to
// the second with the zone's UTC offset, e.g. "2024-03-05T14:07:09+01:00". The offset makes the
// text name one instant even in the repeated hour when clocks go back.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace persistence {

class LocalDateTime {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  // Truncated to the second, in the process's time zone; years 0000 to 9999.
  static std::string Format(TimePoint t);
  // The instant such a text names (whatever zone wrote it), or nothing for text of another form.
  static std::optional<TimePoint> Parse(std::string_view text);
  // The wall clock's current moment.
  static std::string Now();
  // The wall clock's current moment for a file name, local time to the second:
  // "20261223T101500".
  static std::string FileStamp();
};

}  // namespace persistence
