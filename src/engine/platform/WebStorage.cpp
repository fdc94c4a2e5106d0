#include "engine/platform/WebStorage.h"

#include <emscripten.h>

#include <utility>

#include "engine/core/Log.h"

namespace engine {

namespace {
std::function<void()>& Ready() {
  static std::function<void()> ready;
  return ready;
}

// clang-format off
EM_JS(void, pipmerge_storage_mount, (const char* dir), {
  const path = UTF8ToString(dir);
  try { FS.mkdir(path); } catch (e) {}
  try {
    FS.mount(IDBFS, {}, path);
  } catch (e) {
    _pipmerge_storage_mounted(0);
    return;
  }
  FS.syncfs(true, (err) => _pipmerge_storage_mounted(err ? 0 : 1));
});

EM_JS(void, pipmerge_storage_flush, (void), {
  const s = Module.pipmergeStorage || (Module.pipmergeStorage = {running: false, again: false, asked: false});
  if (s.running) { s.again = true; return; }
  if (!s.asked && navigator.storage && navigator.storage.persist) {
    s.asked = true;
    navigator.storage.persist().then((granted) => _pipmerge_storage_persisted(granted ? 1 : 0),
                                     () => _pipmerge_storage_persisted(0));
  }
  const run = () => {
    s.running = true;
    s.again = false;
    FS.syncfs(false, (err) => {
      if (err) _pipmerge_storage_failed();
      if (s.again) run(); else s.running = false;
    });
  };
  run();
});

EM_JS(int, pipmerge_storage_flushing, (void), {
  const s = Module.pipmergeStorage;
  return s && (s.running || s.again) ? 1 : 0;
});
// clang-format on
}  // namespace

extern "C" {
EMSCRIPTEN_KEEPALIVE void pipmerge_storage_mounted(int ok) {
  if (!ok) Log::Error("storage: IndexedDB cannot be used; this visit's progress will not be kept");
  if (auto ready = std::exchange(Ready(), nullptr)) ready();
}
EMSCRIPTEN_KEEPALIVE void pipmerge_storage_persisted(int granted) {
  Log::Info(granted ? "storage: the browser keeps the saves (persistent storage granted)"
                    : "storage: persistent storage not granted; the browser may evict the saves");
}
EMSCRIPTEN_KEEPALIVE void pipmerge_storage_failed() { Log::Error("storage: writing the saves to IndexedDB failed"); }
}

void WebStorage::Mount(const std::string& dir, std::function<void()> ready) {
  Ready() = std::move(ready);
  pipmerge_storage_mount(dir.c_str());
}

void WebStorage::Flush() { pipmerge_storage_flush(); }
bool WebStorage::Flushing() { return pipmerge_storage_flushing() != 0; }

}  // namespace engine
