#pragma once
// One game per data directory: an exclusive lock on a lock file in it, held for the whole run,
// so two copies of the game never write the same save files.
#include <string>

namespace engine {

class DataDirLock {
 public:
  static constexpr const char* LOCK_FILE = "pipmerge.lock";

  // Takes the lock of `dir` for the life of the process; false when another process holds it
  // (or the lock file cannot be opened), in which case nothing in `dir` has been changed.
  static bool Acquire(const std::string& dir);
  // Gives the lock back (tests; the end of the process does the same).
  static void Release();
};

}  // namespace engine
