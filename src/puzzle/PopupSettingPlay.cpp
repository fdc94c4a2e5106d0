#include "puzzle/PopupSettingPlay.h"

#include "shell/Scenes.h"

void PopupSettingPlay::Show() { Open(); }

void PopupSettingPlay::OnNewGame() {
  if (!GameStatics::IsAnimating) Scenes::ChangeSceneForced(SceneName::Play, false);
}

void PopupSettingPlay::OnHome() {
  if (!GameStatics::IsAnimating) Scenes::ChangeSceneForced(SceneName::Home, false);
}
