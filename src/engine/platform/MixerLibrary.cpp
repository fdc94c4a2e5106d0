/*
 * Loads SDL_mixer on the first Get and shares one table of its functions for the rest of the run.
 */
#include "engine/platform/MixerLibrary.h"

#include <optional>

#include "engine/platform/LoadedLibrary.h"

namespace engine {

namespace {
std::optional<MixerLibrary> Load() {
  return LoadedLibrary::LoadTable<MixerLibrary>(
      "libSDL2_mixer-2.0.so.0", "audio", [](LoadedLibrary& l, MixerLibrary& t) {
        // The chain stops at the first missing function, so the log names only that one and the
        // whole table is given up. A field added to the table needs its own Resolve here, or it
        // stays null.
        return l.Resolve("Mix_Init", t.Init) && l.Resolve("Mix_Quit", t.Quit) &&
               l.Resolve("Mix_OpenAudio", t.OpenAudio) && l.Resolve("Mix_CloseAudio", t.CloseAudio) &&
               l.Resolve("Mix_AllocateChannels", t.AllocateChannels) &&
               l.Resolve("Mix_ReserveChannels", t.ReserveChannels) && l.Resolve("Mix_Volume", t.Volume) &&
               l.Resolve("Mix_PlayChannelTimed", t.PlayChannelTimed) && l.Resolve("Mix_Playing", t.Playing) &&
               l.Resolve("Mix_HaltChannel", t.HaltChannel) && l.Resolve("Mix_LoadWAV_RW", t.LoadWAV_RW) &&
               l.Resolve("Mix_FreeChunk", t.FreeChunk);
      });
}
}  // namespace

const MixerLibrary* MixerLibrary::Get() {
  static const std::optional<MixerLibrary> library = Load();
  return library ? &*library : nullptr;
}

}  // namespace engine
