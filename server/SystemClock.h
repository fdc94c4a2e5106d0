#pragma once
// The servers' time when no clock of a test's own is given.
#include <cstdint>

namespace rules {

// Unix time in milliseconds from the system clock.
int64_t SystemMs();

}  // namespace rules
