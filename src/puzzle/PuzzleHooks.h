#pragma once

namespace puzzle {

// Subscribes the puzzle to the shell's moments (ShellHooks): a new game resets the score, the
// play screen clears the hovered cells, the pause waits for the tutorial, a turned pair moves the
// tutorial on, a full board shows the game-over popup, an answered cash gift empties a full gift bar. Called once the game is set up.
class PuzzleHooks {
 public:
  static void Subscribe();
};

}  // namespace puzzle
