#include "shell/PlayScene.h"

#include "puzzle/GameStatics.h"
#include "puzzle/PopupSettingPlay.h"
#include "puzzle/Tile.h"
#include "puzzle/Tutorials.h"

void PlayScene::Start() { Tile::ClearHoverList(); }

void PlayScene::OnPause() {
  if (GameStatics::IsAnimating || Tutorials::CurrentStep() != TutorialStep::Done) return;
  PopupSettingPlay::Show();
}
