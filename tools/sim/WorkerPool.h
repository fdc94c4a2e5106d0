#pragma once
// Plays simulated players in child processes, as many at once as asked. The game keeps its state
// in process-wide statics, so each child plays its players one after another; which child plays
// which player changes nothing in a player's result.
#include <string>
#include <vector>

#include "PlayerResult.h"
#include "SimPlayer.h"

namespace sim {

struct Task {
  const PlayerSetup* setup = nullptr;
  int index = 0;
};

class WorkerPool {
 public:
  // Runs every task; false with `error` when a child failed or a stop signal came (its number
  // then in StopSignal()). Progress goes to standard error.
  static bool Run(const std::vector<Task>& tasks, int jobs, const std::string& workDir,
                  std::vector<PlayerResult>& results, std::string& error);
  // The signal that stopped the last run, 0 when none did.
  static int StopSignal();
};

}  // namespace sim
