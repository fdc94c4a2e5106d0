#include "shell/PopupSetting.h"

#include "persistence/DataGameSave.h"
#include "shell/Scenes.h"

void PopupSetting::Show() { Open(); }

void PopupSetting::OnTutorial() {
  if (GameStatics::IsAnimating) return;
  if (DataGameSave::data) DataGameSave::data->isTutorialDone = false;
  Scenes::ChangeScene(SceneName::Tutorial, false);
}
