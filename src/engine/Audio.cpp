/*
 * Keeps four volumes in one static state, clamped on writing, so 1.5 is stored as 1; Reset puts
 * all back to 1.
 */
#include "engine/Audio.h"

#include <algorithm>

namespace engine {

namespace {
struct AudioState {
  float master = 1, music = 1, effect = 1, interface = 1;
};
AudioState& S() {
  static AudioState s;
  return s;
}
// Returns a reference so that reading and writing share one mapping; Interface falls to the
// default case.
float& Slot(AudioChannel c) {
  switch (c) {
    case AudioChannel::Music: return S().music;
    case AudioChannel::Effect: return S().effect;
    default: return S().interface;
  }
}
}  // namespace

void Audio::SetMasterVolume(float v) { S().master = std::clamp(v, 0.f, 1.f); }
void Audio::SetVolume(AudioChannel channel, float v) { Slot(channel) = std::clamp(v, 0.f, 1.f); }
float Audio::MasterVolume() { return S().master; }
float Audio::Volume(AudioChannel channel) { return Slot(channel); }
void Audio::Reset() { S() = {}; }

}  // namespace engine
