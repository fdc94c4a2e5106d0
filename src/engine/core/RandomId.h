#pragma once
// Random identifiers (UUID version 4 text) for ids the game keeps per installation. They come
// from the operating system's random source, not from the seeded game random, so making one
// never shifts a seeded run.
#include <string>

namespace engine {

std::string NewRandomId();

}  // namespace engine
