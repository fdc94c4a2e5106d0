/*
 * Cuts the system clock's finer ticks down to whole milliseconds since 1970.
 */
#include "server/SystemClock.h"

#include <chrono>

namespace rules {

int64_t SystemMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace rules
