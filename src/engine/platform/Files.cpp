/*
 * Reads and replaces whole files and manages the data directory they live in. WriteAtomic fills a
 * temporary file, flushes it, renames it over the target and then flushes the folder, and it asks
 * the step hook between the stages. KeepAside renames a bad file and prunes older ones by name.
 * DataDir keeps one path for the process, chosen on first use unless Set came earlier, and its
 * Tidy recognises abandoned temporary files by the mark WriteAtomic puts in their names.
 */
#include "engine/platform/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
Files::StepHook stepHook = nullptr;
bool Step(const char* name) { return !stepHook || stepHook(name); }
}  // namespace

void Files::SetStepHook(StepHook hook) { stepHook = hook; }

// An empty file gives an empty string, not nullopt: inserting no characters sets the fail bit on
// ss, which is not consulted, while only in decides about failure.
std::optional<std::string> Files::Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return ss.str();
}

bool Files::Exists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool Files::WriteAtomic(const std::string& path, const std::string& bytes) {
  // A unique name made with O_EXCL and O_NOFOLLOW: a file or symlink planted at a guessable
  // temporary name is never opened, and two writers of one file never share a temporary file.
  std::string tmp = path + TEMP_MARK + "XXXXXX";
  // mkostemp replaces the six X characters inside tmp, so from here on tmp holds the real name
  // that the rename and the clean-up need.
  int fd = ::mkostemp(tmp.data(), O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    Log::Error("cannot write \"{}\": {}", path, std::strerror(errno));
    return false;
  }
  auto fail = [&](const char* what) {
    // Saved first, since close and unlink may overwrite errno before it is logged. A null `what`
    // means the hook stopped the write, which is not logged.
    int err = errno;
    ::close(fd);
    ::unlink(tmp.c_str());
    if (what) Log::Error("cannot write \"{}\": {} ({})", path, what, std::strerror(err));
    return false;
  };
  if (!Step("open")) return fail(nullptr);
  size_t done = 0;
  // write may take fewer bytes than asked: if 4 of 10 are taken, the next call starts at offset 4
  // with 6 left. A call interrupted by a signal is simply repeated.
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("write");
    }
    done += static_cast<size_t>(n);
  }
  if (!Step("write")) return fail(nullptr);
  // Must come before the rename; otherwise a crash could leave the new name pointing at data that
  // never reached the disk.
  if (::fsync(fd) != 0) return fail("flush");
  if (!Step("flush")) return fail(nullptr);
  // `fail` is not used from here on because it would close the descriptor a second time.
  if (::close(fd) != 0) {
    ::unlink(tmp.c_str());
    Log::Error("cannot write \"{}\": close ({})", path, std::strerror(errno));
    return false;
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    Log::Error("cannot write \"{}\": rename ({})", path, std::strerror(errno));
    ::unlink(tmp.c_str());
    return false;
  }
  // The hook's answer is ignored, as the new file is already in place. Likewise, trouble flushing
  // the folder below does not turn the result into false.
  Step("rename");
  // Make the rename itself durable.
  std::string dir = fs::path(path).parent_path().string();
  if (dir.empty()) dir = ".";
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

// False also when there was nothing to remove; errors are not logged.
bool Files::Remove(const std::string& path) {
  std::error_code ec;
  return fs::remove(path, ec);
}

bool Files::Rename(const std::string& from, const std::string& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
  if (ec) Log::Error("cannot move \"{}\" to \"{}\": {}", from, to, ec.message());
  return !ec;
}

std::string Files::KeepAside(const std::string& path, const std::string& stamp, int keep) {
  const fs::path original(path);
  const std::string prefix = original.filename().string() + ".bad.";
  std::string aside = path + ".bad." + stamp;
  // Two unreadable files within one second keep both.
  for (int n = 2; fs::exists(fs::symlink_status(aside)); ++n) aside = path + ".bad." + stamp + "-" + std::to_string(n);
  if (!Rename(path, aside)) return "";
  std::vector<std::string> kept;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(original.parent_path().empty() ? "." : original.parent_path(), ec)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(prefix)) kept.push_back(entry.path().string());
  }
  // The stamps sort as text in time order: the oldest go first.
  std::sort(kept.begin(), kept.end());
  // With 7 files and keep 5, indexes 0 and 1 are removed. Adding keep to i, rather than
  // subtracting it from the size, avoids unsigned wrap-around when there are fewer files than
  // keep.
  for (size_t i = 0; i + keep < kept.size(); ++i) fs::remove(kept[i], ec);
  return aside;
}

namespace {
std::string& DataPath() {
  static std::string path;
  return path;
}

// Empty variables count as unset; the temporary folder is the last resort when neither gives a
// path.
std::string DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return (fs::path(xdg) / "pipmerge").string();
  if (const char* home = std::getenv("HOME"); home && *home)
    return (fs::path(home) / ".local" / "share" / "pipmerge").string();
  return (fs::temp_directory_path() / "pipmerge").string();
}
}  // namespace

const std::string& DataDir::Path() {
  if (DataPath().empty()) Set(DefaultDataDir());
  return DataPath();
}

// An existing directory keeps its permissions here. The path is taken over even when creating it
// failed, so later writes report their own errors.
void DataDir::Set(const std::string& path) {
  std::error_code ec;
  if (!fs::is_directory(path, ec)) {
    fs::create_directories(path, ec);
    // Owner-only from the start; parents made on the way keep the usual mode.
    if (!ec) fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace, ec);
    if (ec) Log::Error("cannot create data directory \"{}\": {}", path, ec.message());
  }
  DataPath() = path;
}

void DataDir::Tidy() {
  const std::string& dir = Path();
  std::error_code ec;
  fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    // is_regular_file follows links, so links are excluded separately; otherwise the permissions
    // call below would change a file outside the directory.
    if (!entry.is_regular_file(ec) || entry.is_symlink(ec)) continue;
    const std::string name = entry.path().filename().string();
    // What a write cut short by a crash left behind.
    if (name.find(Files::TEMP_MARK) != std::string::npos) {
      fs::remove(entry.path(), ec);
      continue;
    }
    fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, ec);
  }
}

std::string DataDir::File(const std::string& name) { return (fs::path(Path()) / name).string(); }

}  // namespace engine
