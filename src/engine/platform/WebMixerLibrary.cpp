// The browser's MixerLibrary (see MixerLibrary.h): a page loads no libraries at run time, so
// SDL_mixer is linked in and its functions are taken as they are.
#include "engine/platform/MixerLibrary.h"

namespace engine {

const MixerLibrary* MixerLibrary::Get() {
  static const MixerLibrary library{&Mix_Init,      &Mix_Quit,         &Mix_OpenAudio,    &Mix_CloseAudio,
                                    &Mix_AllocateChannels, &Mix_ReserveChannels, &Mix_Volume,
                                    &Mix_PlayChannelTimed, &Mix_Playing,  &Mix_HaltChannel,  &Mix_LoadWAV_RW,
                                    &Mix_FreeChunk};
  return &library;
}

}  // namespace engine
