/*
 * Defines the shell's hooks, each an empty function at first; callers such as Scenes::Change test
 * a hook before calling, as an empty std::function throws.
 */
#include "shell/ShellHooks.h"

std::function<void()> ShellHooks::newGame;
std::function<void()> ShellHooks::playStarted;
std::function<bool()> ShellHooks::pauseAllowed;
std::function<void()> ShellHooks::showPause;
std::function<void()> ShellHooks::boxesRotated;
std::function<void()> ShellHooks::gameOver;
std::function<void()> ShellHooks::showPayPalWindow;
std::function<void()> ShellHooks::showGemExchange;
std::function<void()> ShellHooks::showInvite;
std::function<void()> ShellHooks::cashGiftAnswered;
