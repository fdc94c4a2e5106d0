/*
 * Opens the settings popup and turns its tutorial and invite buttons into a scene change and an
 * optional hook call.
 */
#include "shell/PopupSetting.h"

#include "persistence/DataGameSave.h"
#include "shell/Scenes.h"
#include "shell/ShellHooks.h"

using persistence::DataGameSave;

namespace shell {

void PopupSetting::Show() { Open(); }

void PopupSetting::OnTutorial() {
  if (GameStatics::Busy()) return;
  // Cleared before the scene change, so the tutorial no longer counts as done when its scene
  // loads.
  if (DataGameSave::data) DataGameSave::data->isTutorialDone = false;
  Scenes::ChangeScene(SceneName::Tutorial, false);
}

void PopupSetting::OnInvite() {
  if (GameStatics::Busy() || !ShellHooks::showInvite) return;
  ShellHooks::showInvite();
}

}  // namespace shell
