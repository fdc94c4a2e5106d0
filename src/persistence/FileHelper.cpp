/*
 * Reads, writes and deletes whole files, turning the caller's path into a full one before
 * engine::Files touches the disk. The password pair is a layer over LoadFile and SaveFile: saving
 * enciphers before the file is touched, loading deciphers after the read. Both use
 * EncryptionHelper::defaultSalt, so a file opens again only under the salt setting it was written
 * with. An empty password skips the cipher both ways.
 */
#include "persistence/FileHelper.h"

#include <filesystem>
#include <system_error>

#include "engine/platform/Files.h"
#include "engine/core/Log.h"

namespace persistence {

namespace fs = std::filesystem;

namespace {
std::string Resolve(const std::string& filePath, bool isAbsolutePath) {
  return isAbsolutePath ? filePath : FileHelper::GetWritablePath(filePath);
}
}  // namespace

std::string FileHelper::GetWritablePath(const std::string& relativeFilePath) {
  // The separator is a wide character on Windows, hence the cast.
  return engine::DataDir::Path() + static_cast<char>(fs::path::preferred_separator) + relativeFilePath;
}

std::optional<Bytes> FileHelper::LoadFile(const std::string& filePath, bool isAbsolutePath) {
  if (filePath.empty()) return std::nullopt;
  std::string path = Resolve(filePath, isAbsolutePath);
  if (!engine::Files::Exists(path)) return std::nullopt;
  auto bytes = engine::Files::Read(path);
  if (!bytes) {
    engine::Log::Error("cannot read \"{}\"", path);
    return std::nullopt;
  }
  return Bytes(bytes->begin(), bytes->end());
}

std::optional<std::string> FileHelper::SaveFile(const Bytes& bytes, const std::string& filePath, bool isAbsolutePath) {
  if (filePath.empty()) return std::nullopt;
  std::string path = Resolve(filePath, isAbsolutePath);
  fs::path dir = fs::path(path).parent_path();
  // A bare file name has no parent, and there is then no directory to create.
  if (!dir.empty()) {
    std::error_code ec;
    // The error_code form reports failure without throwing; a directory that already exists is no
    // error.
    fs::create_directories(dir, ec);
    if (ec) {
      engine::Log::Error("cannot create \"{}\": {}", dir.string(), ec.message());
      return std::nullopt;
    }
  }
  if (!engine::Files::WriteAtomic(path, std::string(bytes.begin(), bytes.end()))) return std::nullopt;
  return path;
}

std::optional<std::string> FileHelper::LoadFileWithPassword(const std::string& filePath, const std::string& password,
                                                            bool isAbsolutePath) {
  auto bytes = LoadFile(filePath, isAbsolutePath);
  if (!bytes) return std::nullopt;
  if (password.empty()) return std::string(bytes->begin(), bytes->end());
  std::string text = EncryptionHelper::Decrypt(*bytes, password, EncryptionHelper::defaultSalt);
  // Decrypt signals failure with an empty string, which becomes nothing here.
  if (text.empty()) return std::nullopt;
  return text;
}

std::optional<std::string> FileHelper::SaveFileWithPassword(const std::string& content, const std::string& filePath,
                                                            const std::string& password, bool isAbsolutePath) {
  if (password.empty()) return SaveFile(Bytes(content.begin(), content.end()), filePath, isAbsolutePath);
  auto cipher = EncryptionHelper::Encrypt(content, password, EncryptionHelper::defaultSalt);
  if (!cipher) return std::nullopt;
  return SaveFile(*cipher, filePath, isAbsolutePath);
}

void FileHelper::DeleteFile(const std::string& filePath, bool isAbsolutePath) {
  if (filePath.empty()) return;
  std::string path = Resolve(filePath, isAbsolutePath);
  // Deleting a file that does not exist does nothing.
  if (engine::Files::Exists(path)) engine::Files::Remove(path);
}

}  // namespace persistence
