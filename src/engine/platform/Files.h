#pragma once
// Whole-file reads and writes, and the data directory. Every write is atomic: the bytes go to a
// uniquely named owner-only temporary file in the same folder, are flushed to disk, and the
// temporary file is renamed over the old one, so a crash leaves either the whole old file or the
// whole new one, and a failed write leaves no temporary file.
#include <optional>
#include <string>

namespace engine {

class Files {
 public:
  static std::optional<std::string> Read(const std::string& path);
  static bool Exists(const std::string& path);
  // False (and a log line) when the file could not be written; the old file is then untouched.
  static bool WriteAtomic(const std::string& path, const std::string& bytes);
  static bool Remove(const std::string& path);
  static bool Rename(const std::string& from, const std::string& to);  // replaces `to`
  // Moves an unusable file aside as "<name>.bad.<stamp>" and keeps only the newest `keep` of
  // them; gives the new name, or "" when the file could not be moved.
  static std::string KeepAside(const std::string& path, const std::string& stamp, int keep = 5);

  // Every temporary file's name holds this between the file's name and a unique suffix.
  static constexpr const char* TEMP_MARK = ".tmp.";

  // Test seam: called after each step of WriteAtomic ("open", "write", "flush", "rename");
  // returning false abandons the write there, as a crash at that moment would.
  using StepHook = bool (*)(const char* step);
  static void SetStepHook(StepHook hook);
};

// The per-user folder where the game keeps its files: `--data-dir`, else the platform's
// per-user data folder ($XDG_DATA_HOME/pipmerge or ~/.local/share/pipmerge).
class DataDir {
 public:
  static const std::string& Path();
  static void Set(const std::string& path);  // created owner-only when missing
  // For the one process that holds the directory: makes it and every file in it owner-only
  // and removes temporary files that a killed write left behind.
  static void Tidy();
  static std::string File(const std::string& name);  // Path() joined with a plain file name
};

}  // namespace engine
