#include "engine/platform/MixerLibrary.h"

#include <optional>

#include "engine/platform/LoadedLibrary.h"

namespace engine {

namespace {
std::optional<MixerLibrary> Load() {
  LoadedLibrary library("libSDL2_mixer-2.0.so.0", "audio");
  if (!library.IsOpen()) return std::nullopt;
  MixerLibrary m{};
  bool ok = library.Resolve("Mix_Init", m.Init) && library.Resolve("Mix_Quit", m.Quit) &&
            library.Resolve("Mix_OpenAudio", m.OpenAudio) && library.Resolve("Mix_CloseAudio", m.CloseAudio) &&
            library.Resolve("Mix_AllocateChannels", m.AllocateChannels) &&
            library.Resolve("Mix_ReserveChannels", m.ReserveChannels) && library.Resolve("Mix_Volume", m.Volume) &&
            library.Resolve("Mix_PlayChannelTimed", m.PlayChannelTimed) && library.Resolve("Mix_Playing", m.Playing) &&
            library.Resolve("Mix_HaltChannel", m.HaltChannel) && library.Resolve("Mix_LoadWAV_RW", m.LoadWAV_RW) &&
            library.Resolve("Mix_FreeChunk", m.FreeChunk);
  if (!ok) return std::nullopt;
  library.Keep();  // loaded for the rest of the run
  return m;
}
}  // namespace

const MixerLibrary* MixerLibrary::Get() {
  static const std::optional<MixerLibrary> library = Load();
  return library ? &*library : nullptr;
}

}  // namespace engine
