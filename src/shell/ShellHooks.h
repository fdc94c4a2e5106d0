#pragma once
// The moments of the shell's screens that the puzzle acts on. The shell announces them here and
// the puzzle subscribes (PuzzleHooks::Subscribe), so the shell never names the puzzle. An empty
// hook is a moment nobody listens to; `pauseAllowed` empty allows the pause.
#include <functional>

struct ShellHooks {
  static std::function<void()> newGame;       // a scene change throws the running score away
  static std::function<void()> playStarted;   // the play screen's first frame
  static std::function<bool()> pauseAllowed;  // whether the pause button may open the pause popup
  static std::function<void()> showPause;     // open the in-play settings
  static std::function<void()> boxesRotated;  // the tray's pair turned a quarter
  static std::function<void()> gameOver;      // the board is full: show the game-over panel
};
