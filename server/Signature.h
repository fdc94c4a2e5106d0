#pragma once
// The request signature the game puts in the "sign" header: the lowercase hex MD5 of the exact
// body bytes immediately followed by the signing key.
#include <string>
#include <string_view>

namespace rules {

class Signature {
 public:
  static std::string Md5Hex(std::string_view bytes);
  // For keys the server derives from what it was sent (replay keys, session token hashes).
  static std::string Sha256Hex(std::string_view bytes);
  // HMAC-SHA256 of `bytes` under `key`, for what the server signs and later takes back (the
  // console's device cookies).
  static std::string HmacSha256Hex(std::string_view bytes, std::string_view key);
  static std::string Of(std::string_view body, std::string_view key);
  // Compares in constant time so the answer's timing tells nothing about the right signature.
  static bool Matches(std::string_view body, std::string_view key, std::string_view sign);
};

}  // namespace rules
