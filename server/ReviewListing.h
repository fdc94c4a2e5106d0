#pragma once
// The stored cash-out reviews as JSON lines, oldest first, for an operator to read: every column
// of the store's "reviews" table but the raw request body. The store is opened read-only, so a
// listing never changes it and can run beside a serving process.
#include <ostream>
#include <string>

namespace rules {

class ReviewListing {
 public:
  // Writes one JSON object a line to `out`; false with `error` set when the store cannot be read.
  static bool Print(const std::string& dbPath, std::ostream& out, std::string& error);
};

}  // namespace rules
