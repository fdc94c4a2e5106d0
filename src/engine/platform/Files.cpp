#include "engine/platform/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
Files::StepHook stepHook = nullptr;
bool Step(const char* name) { return !stepHook || stepHook(name); }
}  // namespace

void Files::SetStepHook(StepHook hook) { stepHook = hook; }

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
  std::string tmp = path + ".tmp";
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    Log::Error("cannot write \"{}\": {}", path, std::strerror(errno));
    return false;
  }
  auto fail = [&](const char* what) {
    int err = errno;
    ::close(fd);
    ::unlink(tmp.c_str());
    if (what) Log::Error("cannot write \"{}\": {} ({})", path, what, std::strerror(err));
    return false;
  };
  if (!Step("open")) return fail(nullptr);
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("write");
    }
    done += static_cast<size_t>(n);
  }
  if (!Step("write")) return fail(nullptr);
  if (::fsync(fd) != 0) return fail("flush");
  if (!Step("flush")) return fail(nullptr);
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

namespace {
std::string& DataPath() {
  static std::string path;
  return path;
}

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

void DataDir::Set(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  if (ec) Log::Error("cannot create data directory \"{}\": {}", path, ec.message());
  DataPath() = path;
}

std::string DataDir::File(const std::string& name) { return (fs::path(Path()) / name).string(); }

}  // namespace engine
