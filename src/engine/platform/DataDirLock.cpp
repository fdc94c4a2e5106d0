#include "engine/platform/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>

namespace engine {

namespace {
int lockFd = -1;
}

bool DataDirLock::Acquire(const std::string& dir) {
  Release();
  const std::string path = (std::filesystem::path(dir) / LOCK_FILE).string();
  // Opening an existing lock file changes nothing in it; only the first start ever creates it.
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  lockFd = fd;
  return true;
}

void DataDirLock::Release() {
  if (lockFd < 0) return;
  ::close(lockFd);
  lockFd = -1;
}

}  // namespace engine
