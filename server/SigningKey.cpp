/*
 * Reads, makes and stores the signing key. LoadOrCreate asks Kept for a usable key first and turns
 * to Generate and Keep only when there is none and no error was set. That makes `error` part of
 * the control flow: it must be empty when LoadOrCreate is called. Keep works through the file
 * system alone, with a temporary file and then a link or rename, so that processes starting
 * together need no lock.
 */
#include "server/SigningKey.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

namespace rules {

namespace {

// Reads errno, so it has to run before any other system call can change it; WriteTemporary builds
// its message before it closes the file for this reason.
std::string SystemError(const std::string& what) { return what + ": " + std::strerror(errno); }

// What an open key file holds, without its line ending; closes it.
std::string ReadAndClose(int fd) {
  // Reading stops once 4096 bytes are held, which bounds what a wrong file can cost. All trailing
  // line ends go, so "abc\r\n" gives "abc"; trailing blanks stay.
  std::string text;
  char buffer[256];
  ssize_t n = 0;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0 && text.size() < 4096) text.append(buffer, static_cast<size_t>(n));
  ::close(fd);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

// Reads a small file whole; nothing when it does not exist. Tightens its mode to owner-only.
std::optional<std::string> ReadKeyFile(const std::string& path, std::string& error) {
  // O_NOFOLLOW makes the open fail when the key file's name is a symbolic link. That sets `error`,
  // while a missing file leaves it untouched, and LoadOrCreate tells the two apart by it.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) {
    if (errno != ENOENT) error = SystemError("cannot open " + path);
    return std::nullopt;
  }
  struct stat st {};
  // Works on the open descriptor, so the file changed is the one being read. Mode 0644 has group
  // and other bits set and becomes 0600.
  if (::fstat(fd, &st) == 0 && (st.st_mode & (S_IRWXG | S_IRWXO)) != 0) ::fchmod(fd, S_IRUSR | S_IWUSR);
  return ReadAndClose(fd);
}

// Writes the key to a fresh owner-only temporary file beside `path`, flushed to disk.
bool WriteTemporary(const std::string& tmp, const std::string& key, std::string& error) {
  // O_EXCL fails on an existing name, so the key goes only into a file made here with this mode.
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
  if (fd < 0) {
    error = SystemError("cannot create " + tmp);
    return false;
  }
  const std::string line = key + "\n";
  // A short write counts as a failure, so a cut key never reaches the link or rename in Keep.
  const bool ok = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) && ::fsync(fd) == 0;
  if (!ok) error = SystemError("cannot write " + tmp);
  ::close(fd);
  if (!ok) ::unlink(tmp.c_str());
  return ok;
}

}  // namespace

bool SigningKey::IsUsable(const std::string& key) {
  if (key.size() < MIN_LENGTH) return false;
  for (const unsigned char c : key) {
    // Accepts '!' to '~'. Bytes of 128 and up, as in UTF-8 letters, lie above '~' and are refused.
    if (c <= ' ' || c > '~') return false;
  }
  return true;
}

std::string SigningKey::Unusable() {
  return "no usable signing key (at least " + std::to_string(MIN_LENGTH) + " printable characters without blanks)";
}

std::string SigningKey::Generate() {
  std::string key;
  // About 58 of 64 bytes pass the filter on average, so one round nearly always fills the key.
  // Byte 27 gives 'b', 233 gives 'z', and 234 is dropped.
  while (key.size() < GENERATED_LENGTH) {
    unsigned char bytes[64];
    if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes))
      throw std::runtime_error("secure random source failed");
    for (const unsigned char b : bytes) {
      // 234 is the largest multiple of 26 below 256: dropping larger bytes keeps letters uniform.
      if (b < 234 && key.size() < GENERATED_LENGTH) key.push_back(static_cast<char>('a' + b % 26));
    }
  }
  return key;
}

std::optional<std::string> SigningKey::FromFile(const std::string& path, std::string& error) {
  // Unlike ReadKeyFile, this follows symbolic links, leaves the file's mode alone and reports a
  // missing file as an error.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = SystemError("cannot open the signing key file " + path);
    return std::nullopt;
  }
  struct stat st {};
  // Only the bits for other users matter: 0640 passes, 0644 is refused.
  if (::fstat(fd, &st) != 0 || (st.st_mode & S_IRWXO) != 0) {
    ::close(fd);
    error = "the signing key file " + path + " is open to every user of this machine: chmod o= it";
    return std::nullopt;
  }
  return ReadAndClose(fd);
}

std::optional<std::string> SigningKey::Kept(const std::string& folder, std::string& error) {
  auto existing = ReadKeyFile((std::filesystem::path(folder) / FILE_NAME).string(), error);
  if (existing && IsUsable(*existing)) return existing;
  // An unusable key leaves `error` as it was, just like a missing file, so LoadOrCreate goes on to
  // replace it.
  return std::nullopt;
}

std::optional<std::string> SigningKey::Keep(const std::string& folder, const std::string& key, std::string& error) {
  try {
    std::filesystem::create_directories(folder);
    const std::string path = (std::filesystem::path(folder) / FILE_NAME).string();
    // The process id keeps two processes off each other's temporary file. It lies in the same
    // folder because link and rename cannot cross file systems.
    const std::string tmp = path + ".tmp" + std::to_string(::getpid());
    if (!WriteTemporary(tmp, key, error)) return std::nullopt;
    // A hard link never replaces a file: when another process made the key first, theirs wins.
    if (::link(tmp.c_str(), path.c_str()) == 0) {
      ::unlink(tmp.c_str());
      return key;
    }
    // Other link failures, as on a file system without hard links, go straight to the rename.
    if (errno == EEXIST) {
      auto existing = ReadKeyFile(path, error);
      if (existing && IsUsable(*existing)) {
        ::unlink(tmp.c_str());
        return existing;
      }
    }
    // The file there is unusable: replace it whole.
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
      error = SystemError("cannot store " + path);
      ::unlink(tmp.c_str());
      return std::nullopt;
    }
    return key;
  } catch (const std::exception& e) {
    error = e.what();
    return std::nullopt;
  }
}

std::optional<std::string> SigningKey::LoadOrCreate(const std::string& folder, std::string& error) {
  try {
    std::filesystem::create_directories(folder);
    if (auto kept = Kept(folder, error)) return kept;
    // A key file that exists but cannot be read may hold the key in use, so no new one is made
    // over it.
    if (!error.empty()) return std::nullopt;
    return Keep(folder, Generate(), error);
  } catch (const std::exception& e) {
    error = e.what();
    return std::nullopt;
  }
}

}  // namespace rules
