#pragma once
// The three toggles shared by the home settings popup and the pause popup: sound, vibration and
// notifications, each an image showing its on or off picture from the player model. Sound also
// drives the sound manager's master volume; vibration turned on gives a short rumble.
#include <memory>

#include "engine/ui/Image.h"
#include "engine/render/Sprite.h"
#include "shell/PopupOf.h"

namespace shell {

class SettingToggleImages {
 public:
  std::shared_ptr<engine::Sprite> sprSoundOn, sprSoundOff, sprVibrationOn, sprVibrationOff, sprNotificationOn,
      sprNotificationOff;
  engine::Image* soundImg = nullptr;
  engine::Image* vibrationImg = nullptr;
  engine::Image* notificationImg = nullptr;

  // Every image from the model's current values.
  void ShowModel();
  void ToggleSound();
  void ToggleVibration();
  void ToggleNotification();
};

template <class X>
class PopupSettingToggles : public PopupOf<X>, public SettingToggleImages {
 public:
  void Init() { ShowModel(); }
  void OnSound() {
    if (!GameStatics::Busy()) ToggleSound();
  }
  void OnVibration() {
    if (!GameStatics::Busy()) ToggleVibration();
  }
  void OnNotification() {
    if (!GameStatics::Busy()) ToggleNotification();
  }
};

}  // namespace shell
