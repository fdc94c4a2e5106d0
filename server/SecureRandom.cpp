/*
 * Draws bytes from OpenSSL's generator and writes them as hex, so 16 bytes become 32 characters.
 */
#include "server/SecureRandom.h"

#include "server/HexText.h"

#include <openssl/rand.h>

#include <vector>

namespace rules {

std::optional<std::string> SecureRandom::Hex(size_t bytes) {
  std::vector<unsigned char> raw(bytes);
  if (RAND_bytes(raw.data(), static_cast<int>(raw.size())) != 1) return std::nullopt;
  return HexText::Of(raw);
}

}  // namespace rules
