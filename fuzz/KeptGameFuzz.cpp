// Arbitrary bytes as the content of the kept game "game.json". The reader must refuse them with
// a reason or accept them without a crash, hang or leak, and a game it accepted writes out as
// text that reads back to the same game.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "persistence/KeptGameSave.h"

namespace {
void Require(bool condition) {
  if (!condition) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetConsole(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string problem;
  auto game = KeptGameSave::Read(text, problem);
  if (!game) {
    Require(!problem.empty());
    return 0;
  }
  auto again = KeptGameSave::Read(KeptGameSave::Write(*game), problem);
  Require(again.has_value() && *again == *game);
  return 0;
}
