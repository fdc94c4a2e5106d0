#pragma once
// SDL_mixer, loaded when the sound device first opens rather than when the program starts: the
// library and the codec and sound-server libraries it brings along take longer to map than the
// rest of the start-up together, and a run without sound (headless, tests) never needs them.
#include <SDL_mixer.h>

namespace engine {

struct MixerLibrary {
  decltype(&::Mix_Init) Init;
  decltype(&::Mix_Quit) Quit;
  decltype(&::Mix_OpenAudio) OpenAudio;
  decltype(&::Mix_CloseAudio) CloseAudio;
  decltype(&::Mix_AllocateChannels) AllocateChannels;
  decltype(&::Mix_ReserveChannels) ReserveChannels;
  decltype(&::Mix_Volume) Volume;
  decltype(&::Mix_PlayChannelTimed) PlayChannelTimed;
  decltype(&::Mix_Playing) Playing;
  decltype(&::Mix_HaltChannel) HaltChannel;
  decltype(&::Mix_LoadWAV_RW) LoadWAV_RW;
  decltype(&::Mix_FreeChunk) FreeChunk;

  // The loaded library; nullptr (and a log line, once) when it or one of its functions is missing.
  static const MixerLibrary* Get();
};

}  // namespace engine
