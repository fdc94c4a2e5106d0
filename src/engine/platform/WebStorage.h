#pragma once
// The browser's persistent files: IndexedDB (emscripten's IDBFS) mounted at the data directory.
// The files are read from IndexedDB once before the game starts and written back after every
// save and when the page is hidden or left (a phone may end a background tab without warning).
// The first flush asks the browser to keep the storage (navigator.storage.persist) and logs
// whether it did: "best-effort" storage may be evicted.
#include <functional>
#include <string>

namespace engine {

class WebStorage {
 public:
  // Mounts IndexedDB at `dir` and loads its files; `ready` runs once they are there (or, when
  // IndexedDB cannot be used, with an empty folder and a log line: the game still plays).
  static void Mount(const std::string& dir, std::function<void()> ready);
  // Sends the files changed since the last flush to IndexedDB now: one transaction, asked for
  // before Flush returns and committed at once, so a page that is being left still sends it.
  static void Flush();
  // Whether a flush is still on its way into IndexedDB (tests of the page wait for it).
  static bool Flushing();
};

}  // namespace engine
