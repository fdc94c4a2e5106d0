#pragma once
// Calendar days in UTC as "YYYY-MM-DD", the unit of the operators' daily totals and flags.
#include <cstdint>
#include <optional>
#include <string>

namespace rules {

class UtcDay {
 public:
  static std::string Of(int64_t unixMs);
  // The first millisecond of `day`; nothing for a text that is not such a day.
  static std::optional<int64_t> Start(const std::string& day);
};

}  // namespace rules
