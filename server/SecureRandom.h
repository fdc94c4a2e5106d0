#pragma once
// Unguessable identifiers: review ids, session tokens, CSRF tokens.
#include <cstddef>
#include <optional>
#include <string>

namespace rules {

class SecureRandom {
 public:
  // `bytes` random bytes from the system's secure source as lowercase hex; nothing when the
  // source failed.
  static std::optional<std::string> Hex(size_t bytes);
};

}  // namespace rules
