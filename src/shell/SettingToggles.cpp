#include "shell/SettingToggles.h"

#include "engine/platform/Audio.h"
#include "persistence/DataGameSave.h"
#include "shell/Vibration.h"

using persistence::DataGameModel;
using persistence::DataGameSave;

namespace shell {

namespace {
DataGameModel* Model() { return DataGameSave::data ? &*DataGameSave::data : nullptr; }

void Show(engine::Image* image, bool on, const std::shared_ptr<engine::Sprite>& onPicture,
          const std::shared_ptr<engine::Sprite>& offPicture) {
  if (image) image->sprite = on ? onPicture : offPicture;
}

// Flips a 1/0 field and answers whether it is now on.
bool Flip(int32_t& field) {
  field = field == 1 ? 0 : 1;
  return field == 1;
}
}  // namespace

void SettingToggleImages::ShowModel() {
  DataGameModel* model = Model();
  if (!model) return;
  Show(soundImg, model->soundVolume == 1, sprSoundOn, sprSoundOff);
  Show(vibrationImg, model->vibrationVolume == 1, sprVibrationOn, sprVibrationOff);
  Show(notificationImg, model->notificationVolume == 1, sprNotificationOn, sprNotificationOff);
}

void SettingToggleImages::ToggleSound() {
  DataGameModel* model = Model();
  if (!model) return;
  bool on = Flip(model->soundVolume);
  engine::Audio::SetMasterVolume(on ? 1.f : 0.f);
  // A game started with sound off has its channel volumes at 0 too (the save loader applies
  // the setting there); turning sound on must bring them back, or it would stay silent.
  if (on)
    for (auto channel : {engine::AudioChannel::Music, engine::AudioChannel::Effect, engine::AudioChannel::Interface})
      engine::Audio::SetVolume(channel, 1.f);
  Show(soundImg, on, sprSoundOn, sprSoundOff);
}

void SettingToggleImages::ToggleVibration() {
  DataGameModel* model = Model();
  if (!model) return;
  bool on = Flip(model->vibrationVolume);
  Show(vibrationImg, on, sprVibrationOn, sprVibrationOff);
  Vibration::Play(Vibration::ToggledOn);  // felt only when it is on now
}

void SettingToggleImages::ToggleNotification() {
  if (DataGameModel* model = Model())
    Show(notificationImg, Flip(model->notificationVolume), sprNotificationOn, sprNotificationOff);
}

}  // namespace shell
