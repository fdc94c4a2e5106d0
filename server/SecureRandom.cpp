#include "server/SecureRandom.h"

#include <openssl/rand.h>

#include <vector>

namespace rules {

std::optional<std::string> SecureRandom::Hex(size_t bytes) {
  std::vector<unsigned char> raw(bytes);
  if (RAND_bytes(raw.data(), static_cast<int>(raw.size())) != 1) return std::nullopt;
  static constexpr char HEX[] = "0123456789abcdef";
  std::string text;
  text.reserve(bytes * 2);
  for (const unsigned char b : raw) {
    text.push_back(HEX[b >> 4]);
    text.push_back(HEX[b & 0x0f]);
  }
  return text;
}

}  // namespace rules
