#pragma once
// The end of a game: a "no space left" banner, then the score panel with the score counting
// up, the best score and a new-best badge; play again or go home.
#include "engine/ui/Text.h"
#include "puzzle/BannerAnimation.h"
#include "shell/PopupOf.h"

namespace puzzle {

class PopupGameOver : public shell::PopupOf<PopupGameOver> {
 public:
  static constexpr const char* TEMPLATE = "Prefabs/Pop-ups/Game Over/Popup Game Over";
  static constexpr const char* CLASS_NAME = "PopupGameOver";
  static engine::GameObject* Layer() { return CanvasPopup(); }
  static constexpr float COUNT_SECONDS = 0.3f;

  engine::GameObject* noSpaceLeftGo = nullptr;
  BannerAnimation* noSpaceLeftAnimation = nullptr;
  engine::GameObject* rootPanel = nullptr;
  engine::GameObject* newBestGo = nullptr;
  engine::Text* scoreTxt = nullptr;
  engine::Text* bestScoreTxt = nullptr;

  static void Show();
  void Init();
  // The panel waits for the banner: Appear only shows the popup and stacks it.
  void Appear() override { shell::Popups::Appear(); }
  void OnAnimationDone();
  void OnPlay();
  void OnHomeClick();

 private:
  int PlayerScore() const;
};

}  // namespace puzzle
