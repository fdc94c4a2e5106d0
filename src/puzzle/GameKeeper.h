#pragma once
// Keeps the game in progress: whenever the board has settled into a new state (after a
// placement, after each step of a chain, after a turn of the pair, after a power-up is bought
// or used) it hands that state to the
// save writer as "game.json", and at pause, focus loss and quit it waits until the state is on
// disk. A play scene opened by the home screen's continue button starts from the kept game, and
// the chain that was running when the app died replays from there. A tutorial's board is not
// kept until its last move is made (the game then goes on from it); a new game forgets the kept
// one.
#include <cstdint>
#include <optional>

#include "engine/core/Component.h"
#include "persistence/KeptGame.h"
#include "puzzle/NextDiceInfo.h"

namespace puzzle {

class GameKeeper : public engine::Component {
 public:
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

  // The board, tray and counters as they stand now; nothing while dice move, a golden clear
  // is due, the tray waits for its piece or the game is over.
  static std::optional<persistence::KeptGame> Capture();
  // Puts `game` on the freshly built board and starts its chain.
  static void Restore(const persistence::KeptGame& game);

 private:
  // Keeping starts afresh: a kept game from before is forgotten.
  void BeginNewGame();
  // What a capture depends on, read in a few steps: the object tree's version, the changes
  // made in place (KeptChanges) and the figures read here. While they read the same as at the
  // last capture that found a settled board, a capture would find the same game again.
  struct Look {
    uint64_t tree = 0;
    uint64_t changes = 0;
    const engine::GameObject* tray = nullptr;
    float trayRotation = 0;
    std::optional<NextDiceInfo> next;
    int pendingBlockClears = 0, score = 0, giftPercent = 0, giftMarks = 0, highestMergeLevel = 0, combo = 0,
        totalPieces = 0;
    bool operator==(const Look&) const = default;
  };
  static Look LookNow();
  void KeepIfChanged();
  // Captures whatever the look says: at the moments the game must be on disk.
  void KeepSettled();
  void KeepNow();
  bool keeping_ = false;  // false while the tutorial runs
  std::optional<persistence::KeptGame> last_;
  std::optional<Look> looked_;  // as of the last capture that found a settled board
};

}  // namespace puzzle
