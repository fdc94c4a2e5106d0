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
  // What the folder holds, path to stamp: a file's node and time of change (a file written
  // anew is a new node, so two writes within a millisecond still differ).
  const scan = () => {
    const seen = {};
    const walk = (dir) => {
      for (const name of FS.readdir(dir)) {
        if (name === "." || name === "..") continue;
        const at = PATH.join2(dir, name);
        const stat = FS.stat(at);
        seen[at] = FS.lookupPath(at).node.id + ":" + stat.mtime.getTime();
        if (FS.isDir(stat.mode)) walk(at);
      }
    };
    walk(path);
    return seen;
  };
  Module.pipmergeStorage = {dir: path, scan, kept: {}, writing: 0, asked: false};
  try { FS.mkdir(path); } catch (e) {}
  try {
    FS.mount(IDBFS, {}, path);
  } catch (e) {
    _pipmerge_storage_mounted(0);
    return;
  }
  // The page may have opened the database already (Module.pipmergeSaves): IDBFS takes it when
  // it is the one IDBFS would open (its name, version and store), and opens its own otherwise.
  Promise.resolve(Module.pipmergeSaves).then((saves) => {
    const db = saves && saves.db;
    if (db && !IDBFS.dbs[path]) {
      const same = db.name === path && db.version === IDBFS.DB_VERSION && db.objectStoreNames.contains(IDBFS.DB_STORE_NAME);
      if (same) IDBFS.dbs[path] = db; else db.close();
    }
    const loaded = (err) => {
      // What IndexedDB holds now, so a flush sends only what changed after.
      if (!err) Module.pipmergeStorage.kept = scan();
      _pipmerge_storage_mounted(err ? 0 : 1);
    };
    // A database the page has just created holds no files: there is nothing to read back.
    if (saves && saves.created && IDBFS.dbs[path] === db) loaded(null);
    else FS.syncfs(true, loaded);
  });
});

// The files changed since the last flush go to IndexedDB in one transaction, asked for here and
// now (IDBFS's own syncfs reads IndexedDB back first, over several turns of the page's event
// loop, which a page being left no longer gets) and committed at once.
EM_JS(void, pipmerge_storage_flush, (void), {
  const s = Module.pipmergeStorage;
  const db = s && IDBFS.dbs[s.dir];
  if (!db) return;
  if (!s.asked && navigator.storage && navigator.storage.persist) {
    s.asked = true;
    navigator.storage.persist().then((granted) => _pipmerge_storage_persisted(granted ? 1 : 0),
                                     () => _pipmerge_storage_persisted(0));
  }
  const now = s.scan();
  const changed = Object.keys(now).filter((p) => now[p] !== s.kept[p]).sort();
  const gone = Object.keys(s.kept).filter((p) => !(p in now)).sort().reverse();
  if (!changed.length && !gone.length) return;
  let transaction;
  try {
    transaction = db.transaction([IDBFS.DB_STORE_NAME], "readwrite");
    const store = transaction.objectStore(IDBFS.DB_STORE_NAME);
    for (const p of changed) IDBFS.loadLocalEntry(p, (err, entry) => { if (!err) store.put(entry, p); });
    for (const p of gone) store.delete(p);
  } catch (e) {
    _pipmerge_storage_failed();
    return;
  }
  s.kept = now;
  s.writing++;
  // A failed write is sent again by the next flush.
  const failed = () => {
    for (const p of changed) s.kept[p] = "unsent";
    for (const p of gone) s.kept[p] = "unsent";
    _pipmerge_storage_failed();
  };
  transaction.oncomplete = () => { s.writing--; };
  transaction.onabort = () => { s.writing--; failed(); };
  if (transaction.commit) transaction.commit();
});

EM_JS(int, pipmerge_storage_flushing, (void), {
  const s = Module.pipmergeStorage;
  return s && s.writing > 0 ? 1 : 0;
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
