#include "engine/platform/CurlLibrary.h"

#include <SDL_loadso.h>

#include <atomic>
#include <optional>
#include <thread>

#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr const char* LIBRARY = "libcurl.so.4";

template <class F>
bool Resolve(void* handle, const char* name, F& out) {
  out = reinterpret_cast<F>(SDL_LoadFunction(handle, name));
  if (!out) Log::Warning("http: {} has no {}", LIBRARY, name);
  return out != nullptr;
}

std::optional<CurlLibrary> Load() {
  void* handle = SDL_LoadObject(LIBRARY);
  if (!handle) {
    Log::Warning("http: cannot load {}: {}", LIBRARY, SDL_GetError());
    return std::nullopt;
  }
  CurlLibrary c{};
  bool ok = Resolve(handle, "curl_global_init", c.GlobalInit) && Resolve(handle, "curl_easy_init", c.EasyInit) &&
            Resolve(handle, "curl_easy_cleanup", c.EasyCleanup) && Resolve(handle, "curl_easy_setopt", c.EasySetopt) &&
            Resolve(handle, "curl_easy_getinfo", c.EasyGetinfo) &&
            Resolve(handle, "curl_easy_strerror", c.EasyStrerror) && Resolve(handle, "curl_multi_init", c.MultiInit) &&
            Resolve(handle, "curl_multi_cleanup", c.MultiCleanup) &&
            Resolve(handle, "curl_multi_add_handle", c.MultiAddHandle) &&
            Resolve(handle, "curl_multi_remove_handle", c.MultiRemoveHandle) &&
            Resolve(handle, "curl_multi_perform", c.MultiPerform) &&
            Resolve(handle, "curl_multi_info_read", c.MultiInfoRead) &&
            Resolve(handle, "curl_slist_append", c.SlistAppend) && Resolve(handle, "curl_slist_free_all", c.SlistFreeAll);
  if (!ok) {
    SDL_UnloadObject(handle);
    return std::nullopt;
  }
  // Once, before any other call into the library; it is not to be called from two threads at once.
  if (c.GlobalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    Log::Warning("http: {} did not initialise", LIBRARY);
    return std::nullopt;
  }
  return c;  // the library stays loaded for the rest of the run
}

std::atomic<bool>& Finished() {
  static std::atomic<bool> finished{false};
  return finished;
}
}  // namespace

const CurlLibrary* CurlLibrary::Get() {
  static const std::optional<CurlLibrary> library = Load();
  Finished().store(true, std::memory_order_release);
  return library ? &*library : nullptr;
}

void CurlLibrary::LoadAhead() {
  // Joined at exit, so that the loading never runs on into the program's teardown.
  struct Loader {
    std::thread thread{[] { Get(); }};
    ~Loader() { thread.join(); }
  };
  static Loader loader;
}

bool CurlLibrary::Loaded() { return Finished().load(std::memory_order_acquire); }

}  // namespace engine
