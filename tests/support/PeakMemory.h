#pragma once
// The process's peak resident memory, from /proc: Reset starts a new peak at the present size,
// so a test can bound what one step of it costs. The kernel syncs each thread's share of the
// count lazily, so a reading can be off by a little either way.
#include <fstream>
#include <string>

namespace PeakMemory {

inline long KiB() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

// The new peak, in KiB.
inline long Reset() {
  std::ofstream("/proc/self/clear_refs") << "5";
  return KiB();
}

}  // namespace PeakMemory
