#pragma once
// The moments of the shell's screens that the puzzle and the reward economy act on. The shell
// announces them here and they subscribe (PuzzleHooks::Subscribe, EconomyHooks::Subscribe), so
// the shell never names them. An empty hook is a moment nobody listens to; `pauseAllowed` empty
// allows the pause.
#include <functional>

namespace shell {

struct ShellHooks {
  static std::function<void()> newGame;       // a scene change throws the running score away
  static std::function<void()> playStarted;   // the play screen's first frame
  static std::function<bool()> pauseAllowed;  // whether the pause button may open the pause popup
  static std::function<void()> showPause;     // open the in-play settings
  static std::function<void()> boxesRotated;  // the tray's pair turned a quarter
  static std::function<void()> gameOver;      // the board is full: show the game-over panel
  static std::function<void()> showPayPalWindow;  // the cash-out popup
  static std::function<void()> showGemExchange;   // the gem exchange popup
  static std::function<void()> showInvite;        // the invite popup
  static std::function<void()> cashGiftAnswered;  // a cash gift was taken or declined: a full gift bar empties
};

}  // namespace shell
