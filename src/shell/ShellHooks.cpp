/*
 * Holds the storage for the shell's hooks and ties each one to the process reset, so that
 * subscriptions from before a reset do not outlive it. Each hook starts empty, and calling an
 * empty std::function throws, so callers test a hook before they call it.
 */
#include "shell/ShellHooks.h"
#include "engine/core/ProcessReset.h"

namespace shell {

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

namespace {
// These stand below the hooks because objects in one source file are constructed from top to
// bottom, so each hook exists before its reset takes hold of it. A new hook needs a definition
// above and an entry here.
const engine::ResetsWithProcess newGameReset{ShellHooks::newGame, "ShellHooks::newGame"};
const engine::ResetsWithProcess playStartedReset{ShellHooks::playStarted, "ShellHooks::playStarted"};
const engine::ResetsWithProcess pauseAllowedReset{ShellHooks::pauseAllowed, "ShellHooks::pauseAllowed"};
const engine::ResetsWithProcess showPauseReset{ShellHooks::showPause, "ShellHooks::showPause"};
const engine::ResetsWithProcess boxesRotatedReset{ShellHooks::boxesRotated, "ShellHooks::boxesRotated"};
const engine::ResetsWithProcess gameOverReset{ShellHooks::gameOver, "ShellHooks::gameOver"};
const engine::ResetsWithProcess showPayPalWindowReset{ShellHooks::showPayPalWindow, "ShellHooks::showPayPalWindow"};
const engine::ResetsWithProcess showGemExchangeReset{ShellHooks::showGemExchange, "ShellHooks::showGemExchange"};
const engine::ResetsWithProcess showInviteReset{ShellHooks::showInvite, "ShellHooks::showInvite"};
const engine::ResetsWithProcess cashGiftAnsweredReset{ShellHooks::cashGiftAnswered, "ShellHooks::cashGiftAnswered"};
}  // namespace

}  // namespace shell
