#pragma once
// The sound manager: master, music, effect and interface volumes (0 to 1) and one-shot
// playback of named clips. Headless it stays silent but keeps its volumes.
#include <string>

namespace engine {

enum class AudioChannel { Music, Effect, Interface };

class Audio {
 public:
  static void SetMasterVolume(float v);
  static void SetVolume(AudioChannel channel, float v);
  static float MasterVolume();
  static float Volume(AudioChannel channel);
  static void Reset();
};

}  // namespace engine
