/*
 * Fills the shell's hook slots with small lambdas that look up the score keeper, pause popup,
 * tutorial and gift bar when a hook fires, not when it is set. Subscribing therefore needs no live
 * play screen, and a missing score keeper or bar is skipped.
 */
#include "puzzle/PuzzleHooks.h"

#include "puzzle/GameStats.h"
#include "puzzle/PopupGameOver.h"
#include "puzzle/PopupSettingPlay.h"
#include "puzzle/ProgressBars.h"
#include "puzzle/Tile.h"
#include "puzzle/Tutorials.h"
#include "shell/PlayScene.h"
#include "shell/ShellHooks.h"

using shell::PlayScene;
using shell::ShellHooks;

namespace puzzle {

void PuzzleHooks::Subscribe() {
  ShellHooks::newGame = [] {
    if (auto* stats = GameStats::Instance()) stats->ResetPlayerScore();
  };
  ShellHooks::playStarted = [] { Tile::ClearHoverList(); };
  ShellHooks::pauseAllowed = [] { return Tutorials::CurrentStep() == TutorialStep::Done; };
  ShellHooks::showPause = [] { PopupSettingPlay::Show(); };
  ShellHooks::boxesRotated = [] { Tutorials::AdvanceIfRunning(); };
  ShellHooks::gameOver = [] { PopupGameOver::Show(); };
  ShellHooks::cashGiftAnswered = [] {
    auto* play = PlayScene::Instance();
    ProgressBars* bar = play ? play->progressBar : nullptr;
    // A bar at 99 or 100 is emptied, while one at 98 keeps its fill.
    if (bar && bar->Percent() >= 99) bar->Percent(0);
  };
}

}  // namespace puzzle
