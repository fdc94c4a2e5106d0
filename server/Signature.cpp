/*
 * Computes hex digests with OpenSSL and checks request signatures, where a signature is the MD5 of
 * the body followed directly by the key. Matches recomputes that value and compares it with the
 * one received. A failure reported by OpenSSL is thrown as a runtime_error, so no partial digest
 * is returned.
 */
#include "server/Signature.h"

#include "server/HexText.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <stdexcept>

namespace rules {

namespace {

std::string DigestHex(std::string_view bytes, const EVP_MD* kind) {
  // Sized for the largest digest OpenSSL has; only the first `length` bytes are used: 16 for MD5,
  // 32 for SHA-256.
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, kind, nullptr) != 1) {
    throw std::runtime_error("digest failed");
  }
  return HexText::Of(std::span<const unsigned char>(digest, length));
}

}  // namespace

std::string Signature::Md5Hex(std::string_view bytes) { return DigestHex(bytes, EVP_md5()); }

std::string Signature::Sha256Hex(std::string_view bytes) { return DigestHex(bytes, EVP_sha256()); }

std::string Signature::HmacSha256Hex(std::string_view bytes, std::string_view key) {
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(bytes.data()),
            bytes.size(), mac, &length)) {
    throw std::runtime_error("HMAC failed");
  }
  return HexText::Of(std::span<const unsigned char>(mac, length));
}

std::string Signature::Of(std::string_view body, std::string_view key) {
  std::string signed_bytes;
  signed_bytes.reserve(body.size() + key.size());
  // The order is part of the signature: body "{}" with key "k" hashes "{}k".
  signed_bytes.append(body).append(key);
  return Md5Hex(signed_bytes);
}

bool Signature::Matches(std::string_view body, std::string_view key, std::string_view sign) {
  const std::string expected = Of(body, key);
  // Sizes are compared first because CRYPTO_memcmp reads the full expected length from both sides.
  // Its running time does not show where the first difference lies.
  return sign.size() == expected.size() && CRYPTO_memcmp(sign.data(), expected.data(), expected.size()) == 0;
}

}  // namespace rules
