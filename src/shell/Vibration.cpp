/*
 * Gates every rumble on the player model: with none loaded, or vibrationVolume other than 1, Play
 * does nothing.
 */
#include "shell/Vibration.h"

#include "engine/platform/Haptics.h"
#include "persistence/DataGameSave.h"

using persistence::DataGameSave;

namespace shell {

namespace {
bool Enabled() { return DataGameSave::data && DataGameSave::data->vibrationVolume == 1; }
}  // namespace

void Vibration::Play(const Rumble& rumble) {
  if (Enabled()) engine::Haptics::Rumble(rumble.strength, rumble.milliseconds);
}

}  // namespace shell
