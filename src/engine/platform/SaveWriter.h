#pragma once
// Saves off the frame thread: the game hands in the bytes of a file and goes on with its frame;
// one writer thread writes them atomically, a moment (kGather) after the first of a burst. Only
// the newest snapshot of a file matters, so an older one still waiting is dropped when a newer
// one comes. Pause, focus loss and quit wait for
// the writer, so nothing handed in before them is lost.
#include <string>

namespace engine {

class SaveWriter {
 public:
  // Writes `bytes` to `path` soon (Files::WriteAtomic), replacing a write of it still waiting.
  static void Write(const std::string& path, std::string bytes);
  // Deletes `path` after the writes handed in before; a write of it still waiting is dropped.
  static void Remove(const std::string& path);
  // Blocks until everything handed in so far is done; false when a write since the previous
  // Wait failed (the failure is logged, and that file keeps its old content).
  static bool Wait();
  // Waits, then ends the thread; the next Write starts it again.
  static void Stop();
};

}  // namespace engine
