#pragma once
// The two ciphers of the file layer.
//  - Password cipher: AES-256-CBC with PKCS#7 padding; key and IV come from PBKDF2-HMAC-SHA1
//    (1000 iterations) over the password and the UTF-16LE salt, the IV being the first 16 bytes
//    of the same derivation, so one password and salt always give the same ciphertext. Text is
//    enciphered as UTF-16LE. Failures log a warning and give null / empty results.
//  - String cipher: Triple DES in ECB mode with PKCS#7 padding under the fixed passphrase
//    (MD5-hashed into a two-key 16-byte key, or the raw passphrase bytes), Base64 on the outside.
//    Failures throw std::exception to the caller.
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ProcessReset.h"

namespace persistence {

using Bytes = std::vector<uint8_t>;

class EncryptionHelper {
 public:
  static constexpr const char* DEFAULT_SALT = "5E8C2A71D94B0F36";
  static constexpr const char* DEFAULT_PASSPHRASE = "PipMerge";

  // Settings, set by the app's settings loader; the defaults above until then.
  inline static std::string defaultSalt = DEFAULT_SALT;
  inline static std::string passphrase = DEFAULT_PASSPHRASE;
  inline static engine::ResetsWithProcess<std::string> defaultSaltReset_{defaultSalt, "EncryptionHelper::defaultSalt"};
  inline static engine::ResetsWithProcess<std::string> passphraseReset_{passphrase, "EncryptionHelper::passphrase"};

  static std::optional<Bytes> Encrypt(const std::string& dataToEncrypt, const std::string& password,
                                      const std::string& salt = defaultSalt);
  static std::string Decrypt(const Bytes& dataToDecrypt, const std::string& password,
                             const std::string& salt = defaultSalt);

  // Only a real bool selects the string cipher: a string literal must not turn into `true`
  // and silently pick the wrong cipher.
  template <std::same_as<bool> B>
  static std::string Encrypt(const std::string& toEncrypt, B useHashing) {
    return EncryptString(toEncrypt, useHashing);
  }
  template <std::same_as<bool> B>
  static std::string Decrypt(const std::string& cipherString, B useHashing) {
    return DecryptString(cipherString, useHashing);
  }

 private:
  static std::string EncryptString(const std::string& toEncrypt, bool useHashing);
  static std::string DecryptString(const std::string& cipherString, bool useHashing);
};

}  // namespace persistence
