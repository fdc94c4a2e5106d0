#pragma once
// What the fuzz targets share: the check that ends a run as a crash libFuzzer reports (with the
// input kept as an artifact), and the first step of a target over a text reader.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace fuzz {

inline void Require(bool condition) {
  if (!condition) std::abort();
}

// Gives the input as text to `read(text, problem)`, which answers an optional value. A refusal
// must say why; what was read goes on to `accepted(text, value)` for the target's own checks.
template <class Read, class Accepted>
int ReadOrRefuse(const uint8_t* data, size_t size, Read read, Accepted accepted) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string problem;
  const auto value = read(text, problem);
  if (!value) {
    Require(!problem.empty());
    return 0;
  }
  accepted(text, *value);
  return 0;
}

}  // namespace fuzz
