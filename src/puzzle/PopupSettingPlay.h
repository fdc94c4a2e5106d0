#pragma once
// The pause popup of the play screen: the three setting toggles, a new game and the way home.
#include "shell/SettingToggles.h"

class PopupSettingPlay : public PopupSettingToggles<PopupSettingPlay> {
 public:
  static constexpr const char* TEMPLATE = "Prefabs/Pop-ups/Setting Play/Popup Setting Play";
  static constexpr const char* CLASS_NAME = "PopupSettingPlay";
  static engine::GameObject* Layer() { return CanvasPopup(); }

  static void Show();
  void OnNewGame();
  void OnHome();
};
