#pragma once
// The home screen's settings: sound, vibration and notification toggles, and the way back into
// the tutorial, and the invite popup.
#include "shell/SettingToggles.h"

namespace shell {

class PopupSetting : public PopupSettingToggles<PopupSetting> {
 public:
  static constexpr const char* TEMPLATE = "Prefabs/Pop-ups/Setting/Popup Setting";
  static constexpr const char* CLASS_NAME = "PopupSetting";
  static engine::GameObject* Layer() { return CanvasPopup(); }

  static void Show();
  void OnTutorial();
  void OnInvite();
};

}  // namespace shell
