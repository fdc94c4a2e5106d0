#pragma once
// Plays one simulated player: the whole game in this process, headless, on a fresh data
// directory, against the embedded rule server serving the configuration, through the driver's
// commands. Each session launches the game (Loading, Home, CONTINUE) and ends by quitting it;
// breaks and nights move the wall clock, so days roll over as a player's do.
#include <string>

#include "PlayerResult.h"
#include "Profile.h"

namespace sim {

struct PlayerSetup {
  std::string configPath;
  std::string configTag;
  Profile profile;
  double hours = 2;  // hours of play; 0: as many as the days hold
  double days = 0;   // days of the wall clock from the first day's midnight; 0: as many as the hours take
  uint64_t seed = 1;
  std::string workDir;  // each player gets a folder below it, removed afterwards
  std::string keepDir;  // where a player's data directory is kept once played; empty: nowhere
  // A shell command run between two sessions with the player's data directory as its argument
  // (a tool that rewrites players' data); empty: none.
  std::string afterSession;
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
