#pragma once
// Whole-file access under the data directory, optionally through the password cipher.
// An empty path stands for "no path". Relative paths (isAbsolutePath false) are resolved
// against the data directory by plain concatenation.
#include <optional>
#include <string>

#include "persistence/EncryptionHelper.h"

namespace persistence {

class FileHelper {
 public:
  // The data directory, the platform's separator, then `relativeFilePath` unchanged.
  static std::string GetWritablePath(const std::string& relativeFilePath);

  // The whole file; nothing for an empty path or a missing file. An existing file that
  // cannot be read also gives nothing, after an error line in the log.
  static std::optional<Bytes> LoadFile(const std::string& filePath, bool isAbsolutePath = false);
  // Writes atomically (the old file stays whole if the write breaks off), creating the
  // containing directory first; returns the path written. Nothing for an empty path or a
  // failed write (the failure is logged).
  static std::optional<std::string> SaveFile(const Bytes& bytes, const std::string& filePath,
                                             bool isAbsolutePath = false);

  // With an empty password the file is UTF-8 text as it is; otherwise it holds the password
  // cipher's bytes under the default salt. Nothing when the file is missing or cannot be
  // deciphered.
  static std::optional<std::string> LoadFileWithPassword(const std::string& filePath, const std::string& password,
                                                         bool isAbsolutePath = false);
  // Nothing, and no file touched, when the text cannot be enciphered.
  static std::optional<std::string> SaveFileWithPassword(const std::string& content, const std::string& filePath,
                                                         const std::string& password, bool isAbsolutePath = false);

  static void DeleteFile(const std::string& filePath, bool isAbsolutePath = false);
};

}  // namespace persistence
