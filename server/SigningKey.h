#pragma once
// Signing keys: the rule a usable key meets, the key file an operator gives the rule server, and
// the random key the game and its embedded rule server share, made once per data directory and
// kept there in a file only its owner may read.
#include <optional>
#include <string>

namespace rules {

class SigningKey {
 public:
  static constexpr const char* FILE_NAME = "signing.key";
  static constexpr size_t MIN_LENGTH = 10;
  static constexpr size_t GENERATED_LENGTH = 32;

  // At least MIN_LENGTH printable characters, no blanks.
  static bool IsUsable(const std::string& key);
  static std::string Unusable();  // what a server that was given an unusable key answers
  // The key in the file an operator named (without its line ending). Nothing, with `error`, when it cannot
  // be read or every user may read or write it (its owner's or its group's alone is fine, so that
  // a root-owned file can serve the service's group).
  static std::optional<std::string> FromFile(const std::string& path, std::string& error);
  // GENERATED_LENGTH random lowercase letters from the system's secure random source.
  static std::string Generate();
  // The usable key kept in `folder`; nothing when there is none (a missing or unusable file), or
  // (with `error`) when the file cannot be read. A file that others could read is made owner-only.
  static std::optional<std::string> Kept(const std::string& folder, std::string& error);
  // Keeps `key` in `folder` (created when missing): written whole to a temporary file and flushed
  // to disk before it takes the key file's name, so that a crash never leaves a part of a key
  // there. An unusable key file is replaced; a usable one that another process kept first stays,
  // and is what it answers. Nothing (and `error`) when the folder or file cannot be used.
  static std::optional<std::string> Keep(const std::string& folder, const std::string& key, std::string& error);
  // The key kept in `folder`, or a new random one kept there.
  static std::optional<std::string> LoadOrCreate(const std::string& folder, std::string& error);
};

}  // namespace rules
