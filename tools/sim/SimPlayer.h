#pragma once
// Plays one simulated player: the whole game in this process, headless, on a fresh data
// directory, against the embedded rule server serving the configuration, from Loading to Play
// and on for the asked hours of play in sessions with breaks, through the driver's commands.
#include <string>

#include "PlayerResult.h"
#include "Profile.h"

namespace sim {

struct PlayerSetup {
  std::string configPath;
  std::string configTag;
  Profile profile;
  double hours = 2;
  uint64_t seed = 1;
  std::string workDir;  // each player gets a folder below it, removed afterwards
  std::string keepDir;  // where a player's data directory is kept once played; empty: nowhere
};

class SimPlayer {
 public:
  static PlayerResult Play(const PlayerSetup& setup, int index);
  // A new folder for players' data directories: under TMPDIR when it is set, else in memory where
  // the machine has a RAM disk, since the game makes every save durable and a simulation needs
  // none of that. "" when none can be made.
  static std::string MakeWorkDir();
};

}  // namespace sim
