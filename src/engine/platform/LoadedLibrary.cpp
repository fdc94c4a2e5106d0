/*
 * Opens and closes a shared library through SDL and looks up its functions, logging each failure
 * under the caller's topic.
 */
#include "engine/platform/LoadedLibrary.h"

#include <SDL_loadso.h>

#include "engine/core/Log.h"

namespace engine {

LoadedLibrary::LoadedLibrary(const char* file, const char* topic)
    : file_(file), topic_(topic), handle_(SDL_LoadObject(file)) {
  if (!handle_) Log::Warning("{}: cannot load {}: {}", topic_, file_, SDL_GetError());
}

LoadedLibrary::~LoadedLibrary() {
  if (handle_) SDL_UnloadObject(handle_);
}

// Keep clears the handle, so all lookups must come before it.
void* LoadedLibrary::Find(const char* name) {
  void* function = handle_ ? SDL_LoadFunction(handle_, name) : nullptr;
  if (!function) Log::Warning("{}: {} has no {}", topic_, file_, name);
  return function;
}

}  // namespace engine
