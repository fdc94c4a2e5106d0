#pragma once
// Process-wide game values shared by the puzzle and the shell.

class GameStatics {
 public:
  // Set while a popup or scene transition animates; buttons ignore presses meanwhile.
  static bool IsAnimating;
};
