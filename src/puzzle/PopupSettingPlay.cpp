/*
 * Leaves the running game from the pause popup, for a new game after a yes/no question or for
 * home; both requests are ignored while GameStatics is busy.
 */
#include "puzzle/PopupSettingPlay.h"

#include "persistence/DataGameSave.h"
#include "persistence/KeptGameSave.h"
#include "puzzle/GameStats.h"
#include "shell/PopupYesNo.h"
#include "shell/Scenes.h"

using persistence::DataGameSave;
using persistence::KeptGameSave;
using shell::GameStatics;
using shell::PopupYesNo;
using shell::SceneName;
using shell::Scenes;

namespace puzzle {

void PopupSettingPlay::Show() { Open(); }

void PopupSettingPlay::OnNewGame() {
  if (GameStatics::Busy()) return;
  PopupYesNo::ShowYesNo(
      NEW_GAME_TITLE, NEW_GAME_QUESTION,
      [] {
        // The score is handed over before the scene changes, while GameStats still holds this
        // game's points.
        if (auto* stats = GameStats::Instance()) DataGameSave::KeepBestScore(stats->GetPlayerScore());
        KeptGameSave::Forget();
        Scenes::ChangeSceneForced(SceneName::Play, false);
      },
      "YES", nullptr, true);
}

void PopupSettingPlay::OnHome() {
  if (!GameStatics::Busy()) Scenes::ChangeSceneForced(SceneName::Home, false);
}

}  // namespace puzzle
