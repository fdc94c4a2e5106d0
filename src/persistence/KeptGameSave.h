#pragma once
// The game in progress in its own file, "game.json" in the data directory (the player model's
// "datagame" keeps its format). Writes go through the save writer; a file that does not read
// back is moved aside as "game.json.bad.<time>" with the reason logged, and the player gets a
// new game.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/ProcessReset.h"
#include "persistence/KeptGame.h"

namespace persistence {

class KeptGameSave {
 public:
  static constexpr const char* FILE_NAME = "game.json";

  // The file's text: compact JSON, see KeptGameSave.cpp for the members.
  static std::string Write(const KeptGame& game);
  // Nothing when the text is not such a game; `problem` then says why.
  static std::optional<KeptGame> Read(std::string_view text, std::string& problem);

  // Whether a game is kept (the file is there, or has been handed to the writer).
  static bool IsKept();
  // Hands the game to the save writer.
  static void Keep(const KeptGame& game);
  // The kept game; nothing when there is none or its file is unusable (then moved aside).
  static std::optional<KeptGame> Load();
  // The kept game is gone: the file is deleted after the writes handed in before.
  static void Forget();

  // Set by the home screen's continue button for the play scene that it opens.
  static inline bool continueRequested = false;
  static inline engine::ResetsWithProcess<bool> continueRequestedReset_{continueRequested, "KeptGameSave::continueRequested"};


 private:
  static std::string Path();
};

}  // namespace persistence
