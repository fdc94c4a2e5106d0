// The browser's SaveWriter (see SaveWriter.h): a page has no thread to spare, so the snapshots
// handed in during a frame are written at its end (the web backend calls Wait after each frame),
// the newest of each file only, and then flushed to IndexedDB.
#include <map>
#include <optional>
#include <utility>

#include "engine/platform/Files.h"
#include "engine/platform/SaveWriter.h"
#include "engine/platform/WebStorage.h"

namespace engine {

namespace {
struct Pending {
  std::map<std::string, std::optional<std::string>> files;  // nothing: delete the file
  bool failed = false;
};
Pending& P() {
  static Pending p;
  return p;
}
}  // namespace

void SaveWriter::Write(const std::string& path, std::string bytes) { P().files[path] = std::move(bytes); }
void SaveWriter::Remove(const std::string& path) { P().files[path] = std::nullopt; }

bool SaveWriter::Wait() {
  auto files = std::exchange(P().files, {});
  for (auto& [path, bytes] : files) {
    // A failure is logged there, and that file keeps its old content.
    if (bytes ? !Files::WriteAtomic(path, *bytes) : !Files::Remove(path) && Files::Exists(path)) P().failed = true;
  }
  if (!files.empty()) WebStorage::Flush();
  return !std::exchange(P().failed, false);
}

void SaveWriter::Stop() { Wait(); }

}  // namespace engine
