/*
 * Loads SDL_mixer at run time and fills a table of its functions. Get does this on the first call
 * and hands out the same table, or nullptr, ever after.
 */
#include "engine/platform/MixerLibrary.h"

#include <SDL_loadso.h>

#include <optional>

#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr const char* LIBRARY = "libSDL2_mixer-2.0.so.0";

template <class F>
bool Resolve(void* handle, const char* name, F& out) {
  // The table's member type supplies F, so the untyped address gets the signature declared in
  // SDL_mixer's header.
  out = reinterpret_cast<F>(SDL_LoadFunction(handle, name));
  if (!out) Log::Warning("audio: {} has no {}", LIBRARY, name);
  return out != nullptr;
}

std::optional<MixerLibrary> Load() {
  void* handle = SDL_LoadObject(LIBRARY);
  if (!handle) {
    Log::Warning("audio: cannot load {}: {}", LIBRARY, SDL_GetError());
    return std::nullopt;
  }
  MixerLibrary m{};
  // The chain stops at the first missing function, so only that one is logged. A partly filled
  // table never leaves Load.
  bool ok = Resolve(handle, "Mix_Init", m.Init) && Resolve(handle, "Mix_Quit", m.Quit) &&
            Resolve(handle, "Mix_OpenAudio", m.OpenAudio) && Resolve(handle, "Mix_CloseAudio", m.CloseAudio) &&
            Resolve(handle, "Mix_AllocateChannels", m.AllocateChannels) &&
            Resolve(handle, "Mix_ReserveChannels", m.ReserveChannels) && Resolve(handle, "Mix_Volume", m.Volume) &&
            Resolve(handle, "Mix_PlayChannelTimed", m.PlayChannelTimed) && Resolve(handle, "Mix_Playing", m.Playing) &&
            Resolve(handle, "Mix_HaltChannel", m.HaltChannel) && Resolve(handle, "Mix_LoadWAV_RW", m.LoadWAV_RW) &&
            Resolve(handle, "Mix_FreeChunk", m.FreeChunk);
  if (!ok) {
    SDL_UnloadObject(handle);
    return std::nullopt;
  }
  return m;  // the library stays loaded for the rest of the run
}
}  // namespace

const MixerLibrary* MixerLibrary::Get() {
  // Initialised once, so a failed load is remembered too and is not tried again during the run.
  static const std::optional<MixerLibrary> library = Load();
  return library ? &*library : nullptr;
}

}  // namespace engine
