// Arbitrary bytes as the content of the kept game "game.json". The reader must refuse them with
// a reason or accept them without a crash, hang or leak, and a game it accepted writes out as
// text that reads back to the same game.
#include "FuzzCheck.h"
#include "persistence/KeptGameSave.h"

using persistence::KeptGame;
using persistence::KeptGameSave;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::ReadOrRefuse(data, size, KeptGameSave::Read, [](std::string_view, const KeptGame& game) {
    std::string problem;
    const auto again = KeptGameSave::Read(KeptGameSave::Write(game), problem);
    fuzz::Require(again.has_value() && *again == game);
  });
}
