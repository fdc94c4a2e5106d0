#pragma once
// The pause popup of the play screen: the three setting toggles, a new game and the way home.
#include "shell/SettingToggles.h"

namespace puzzle {

class PopupSettingPlay : public shell::PopupSettingToggles<PopupSettingPlay> {
 public:
  static constexpr const char* TEMPLATE = "Prefabs/Pop-ups/Setting Play/Popup Setting Play";
  static constexpr const char* CLASS_NAME = "PopupSettingPlay";
  static engine::GameObject* Layer() { return CanvasPopup(); }

  static void Show();
  // Asks first: the game in progress is lost (its score still counts for the best score).
  void OnNewGame();
  // Home; the game in progress stays kept and CONTINUE brings it back.
  void OnHome();

  static constexpr const char* NEW_GAME_TITLE = "NEW GAME";
  static constexpr const char* NEW_GAME_QUESTION = "Start a new game? This game will be lost.";
};

}  // namespace puzzle
