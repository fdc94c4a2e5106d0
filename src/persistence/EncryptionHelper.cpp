/*
 * Turns text into ciphertext and back along two separate paths that share RunCipher, the one place
 * that drives an OpenSSL cipher context. The password path converts text to UTF-16LE, derives its
 * key with DeriveKey and hands out raw bytes. The string path picks its key from the shared
 * passphrase setting, enciphers the bytes as given and wraps the result in Base64. Helpers throw
 * on failure: the password pair catches that, logs it and returns an empty result, while the
 * string pair lets it through. Reading back needs the same password and salt, or the same
 * passphrase and hashing choice, as writing.
 */
#include "persistence/EncryptionHelper.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>

#include <array>
#include <memory>
#include <stdexcept>

#include "engine/core/Log.h"
#include "persistence/Unicode.h"

namespace persistence {

namespace {

constexpr int PBKDF2_ITERATIONS = 1000;
constexpr size_t AES_KEY_BYTES = 32;
constexpr size_t AES_IV_BYTES = 16;
constexpr size_t MIN_SALT_BYTES = 8;  // the least RFC 2898 allows

// Derives from std::runtime_error so that the std::exception handlers in Encrypt and Decrypt catch
// it along with standard library errors.
struct CipherError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// OpenSSL's reason for the last failure (and the queue emptied, so no stale reason leaks into
// a later message).
std::string OpenSslReason(const char* what) {
  // Takes the oldest queued error. Zero means the queue is empty, and the message is then just
  // `what`.
  unsigned long code = ERR_get_error();
  std::string text = what;
  if (code != 0) {
    std::array<char, 256> buf{};
    ERR_error_string_n(code, buf.data(), buf.size());
    text += ": ";
    text += buf.data();
  }
  ERR_clear_error();
  return text;
}

// Key material wiped when it goes out of scope.
struct Secret {
  std::array<uint8_t, AES_KEY_BYTES> bytes{};
  // OPENSSL_cleanse is used because a compiler may drop an ordinary clear of memory that is about
  // to die.
  ~Secret() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
};

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// One pass of `cipher` over `input`, padding with PKCS#7. The context is freed on every path.
std::string RunCipher(const EVP_CIPHER* cipher, const uint8_t* key, const uint8_t* iv, bool encrypt,
                      const uint8_t* input, size_t size) {
  CipherCtx ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  if (!ctx) throw CipherError(OpenSslReason("cannot create cipher"));
  // The ECB ciphers take no IV, so their callers pass a null `iv`.
  if (EVP_CipherInit_ex(ctx.get(), cipher, nullptr, key, iv, encrypt ? 1 : 0) != 1)
    throw CipherError(OpenSslReason("cannot set up cipher"));
  // PKCS#7 adds between one byte and a whole block, so one spare block is the most the output can
  // need. The block size comes from the context and so must be asked after the set-up above.
  std::string out(size + static_cast<size_t>(EVP_CIPHER_CTX_block_size(ctx.get())), '\0');
  auto* dst = reinterpret_cast<uint8_t*>(out.data());
  int n = 0;
  if (EVP_CipherUpdate(ctx.get(), dst, &n, input, static_cast<int>(size)) != 1)
    throw CipherError(OpenSslReason(encrypt ? "encryption failed" : "decryption failed"));
  int tail = 0;
  // Writes the last block behind the `n` bytes already there, and when deciphering it also checks
  // and strips the padding. Enciphering 20 bytes with AES gives n = 16 and tail = 16, so the
  // result is cut to 32 bytes.
  if (EVP_CipherFinal_ex(ctx.get(), dst + n, &tail) != 1)
    throw CipherError(OpenSslReason(encrypt ? "encryption failed" : "decryption failed (bad padding)"));
  out.resize(static_cast<size_t>(n + tail));
  return out;
}

// Passes the string's own bytes on without copying them; `input` has to stay alive only for the
// call.
std::string RunCipher(const EVP_CIPHER* cipher, const uint8_t* key, const uint8_t* iv, bool encrypt,
                      const std::string& input) {
  return RunCipher(cipher, key, iv, encrypt, reinterpret_cast<const uint8_t*>(input.data()), input.size());
}

// The same password and salt give the same key again, which is why no key is stored with the data.
// The password goes in as its bytes stand, but the salt is converted first.
void DeriveKey(const std::string& password, const std::string& salt, Secret& key) {
  auto saltBytes = Unicode::Utf16LeFromUtf8(salt);
  if (!saltBytes) throw CipherError("salt is not valid UTF-8");
  // The length is measured after the conversion to UTF-16LE, so four ASCII characters already make
  // the 8 bytes.
  if (saltBytes->size() < MIN_SALT_BYTES) throw CipherError("salt is shorter than 8 bytes");
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                        reinterpret_cast<const uint8_t*>(saltBytes->data()), static_cast<int>(saltBytes->size()),
                        PBKDF2_ITERATIONS, EVP_sha1(), static_cast<int>(key.bytes.size()), key.bytes.data()) != 1)
    throw CipherError(OpenSslReason("key derivation failed"));
}

// The IV is the start of the restarted derivation, which is the start of the key itself.
const uint8_t* IvOf(const Secret& key) {
  // Keeps the IV within the key array. The returned pointer looks into `key`, so it must not
  // outlive it.
  static_assert(AES_IV_BYTES <= AES_KEY_BYTES);
  return key.bytes.data();
}

// Two-key (16 bytes) or three-key (24 bytes) Triple DES; nothing else is a Triple DES key.
const EVP_CIPHER* TripleDesFor(size_t keyBytes) {
  // With two keys, the first 8 bytes serve again as the third DES key.
  if (keyBytes == 16) return EVP_des_ede_ecb();
  if (keyBytes == 24) return EVP_des_ede3_ecb();
  throw std::invalid_argument("Triple DES needs a 16- or 24-byte key, not " + std::to_string(keyBytes) + " bytes");
}

// Reads the passphrase setting at each call, so a changed setting applies from the next call on.
// Hashing gives 16 bytes whatever the passphrase length; without it the passphrase itself must be
// 16 or 24 bytes long, or TripleDesFor throws.
std::string StringCipherKey(bool useHashing) {
  const std::string& phrase = EncryptionHelper::passphrase;
  if (!useHashing) return phrase;
  std::string digest(16, '\0');
  unsigned int size = 0;
  if (EVP_Digest(phrase.data(), phrase.size(), reinterpret_cast<uint8_t*>(digest.data()), &size, EVP_md5(),
                 nullptr) != 1)
    throw CipherError(OpenSslReason("MD5 failed"));
  return digest;
}

std::string Base64Encode(const std::string& bytes) {
  // Four characters for every three bytes begun, plus one for the terminating zero that
  // EVP_EncodeBlock writes. For 8 bytes that is 4 * 3 + 1 = 13, and the resize to n = 12 drops the
  // zero.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<uint8_t*>(out.data()), reinterpret_cast<const uint8_t*>(bytes.data()),
                          static_cast<int>(bytes.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

// Standard Base64 with padding, nothing else: OpenSSL's decoder would also skip white space
// and count padding as data, so the text is checked here first.
std::string Base64Decode(const std::string& text) {
  auto isDigit = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
  };
  // Counts at most two '=' at the end; a third one stays among the digits and is refused below.
  size_t padding = 0;
  while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
  bool valid = text.size() % 4 == 0;
  for (size_t i = 0; valid && i < text.size() - padding; ++i) valid = isDigit(text[i]);
  if (!valid) throw std::invalid_argument("not Base64 text");
  std::string out(text.size() / 4 * 3, '\0');
  int n = EVP_DecodeBlock(reinterpret_cast<uint8_t*>(out.data()), reinterpret_cast<const uint8_t*>(text.data()),
                          static_cast<int>(text.size()));
  // The decoder returns -1 on failure, which this also catches. "QUI=" decodes to n = 3 with
  // padding = 1, leaving the two bytes "AB".
  if (n < static_cast<int>(padding)) throw std::invalid_argument("not Base64 text");
  out.resize(static_cast<size_t>(n) - padding);
  return out;
}

}  // namespace

std::optional<Bytes> EncryptionHelper::Encrypt(const std::string& dataToEncrypt, const std::string& password,
                                               const std::string& salt) {
  try {
    // Converted before the key is derived, so ill-formed text fails without the cost of the
    // derivation.
    auto plain = Unicode::Utf16LeFromUtf8(dataToEncrypt);
    if (!plain) throw CipherError("text is not valid UTF-8");
    // Lives inside the try block, so an exception wipes the key before the handler runs.
    Secret key;
    DeriveKey(password, salt, key);
    std::string cipher = RunCipher(EVP_aes_256_cbc(), key.bytes.data(), IvOf(key), true, *plain);
    return Bytes(cipher.begin(), cipher.end());
  } catch (const std::exception& e) {
    engine::Log::Warning("Encrypt: {}", e.what());
    return std::nullopt;
  }
}

std::string EncryptionHelper::Decrypt(const Bytes& dataToDecrypt, const std::string& password,
                                      const std::string& salt) {
  try {
    Secret key;
    DeriveKey(password, salt, key);
    std::string plain =
        RunCipher(EVP_aes_256_cbc(), key.bytes.data(), IvOf(key), false, dataToDecrypt.data(), dataToDecrypt.size());
    auto text = Unicode::Utf8FromUtf16Le(plain);
    // A wrong key can pass the padding check by chance, so the bytes must also prove to be text.
    if (!text) throw CipherError("deciphered bytes are not UTF-16 text");
    return *text;
  } catch (const std::exception& e) {
    engine::Log::Warning("Decrypt: {}", e.what());
    return "";
  }
}

// The text is enciphered as the bytes it holds, with no UTF-16 step, so DecryptString returns
// exactly those bytes.
std::string EncryptionHelper::EncryptString(const std::string& toEncrypt, bool useHashing) {
  std::string key = StringCipherKey(useHashing);
  const EVP_CIPHER* cipher = TripleDesFor(key.size());
  return Base64Encode(RunCipher(cipher, reinterpret_cast<const uint8_t*>(key.data()), nullptr, true, toEncrypt));
}

std::string EncryptionHelper::DecryptString(const std::string& cipherString, bool useHashing) {
  std::string key = StringCipherKey(useHashing);
  // The key size is settled first, so an unusable passphrase is reported before any fault in
  // `cipherString`.
  const EVP_CIPHER* cipher = TripleDesFor(key.size());
  return RunCipher(cipher, reinterpret_cast<const uint8_t*>(key.data()), nullptr, false, Base64Decode(cipherString));
}

}  // namespace persistence
