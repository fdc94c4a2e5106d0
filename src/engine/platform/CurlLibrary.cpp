/*
 * Loads libcurl and libssl at run time and hands out one table of function pointers into them.
 * LoadAhead runs Get on a background thread, Get loads the table once and raises a flag, and
 * Loaded reads that flag. A caller that polls Loaded before calling Get, as the HTTP client does,
 * never waits for the loading.
 */
#include "engine/platform/CurlLibrary.h"

#include <atomic>
#include <optional>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/LoadedLibrary.h"

namespace engine {

namespace {
constexpr const char* LIBRARY = "libcurl.so.4";
constexpr const char* TLS_LIBRARY = "libssl.so.3";

std::optional<CurlLibrary> Load() {
  LoadedLibrary library(LIBRARY, "http");
  if (!library.IsOpen()) return std::nullopt;
  CurlLibrary c{};
  // The chain stops at the first missing name, and the table is all or nothing: a caller holding
  // it need not test single pointers.
  bool ok = library.Resolve("curl_global_init", c.GlobalInit) && library.Resolve("curl_easy_init", c.EasyInit) &&
            library.Resolve("curl_easy_cleanup", c.EasyCleanup) && library.Resolve("curl_easy_setopt", c.EasySetopt) &&
            library.Resolve("curl_easy_getinfo", c.EasyGetinfo) &&
            library.Resolve("curl_easy_strerror", c.EasyStrerror) && library.Resolve("curl_multi_init", c.MultiInit) &&
            library.Resolve("curl_multi_cleanup", c.MultiCleanup) &&
            library.Resolve("curl_multi_add_handle", c.MultiAddHandle) &&
            library.Resolve("curl_multi_remove_handle", c.MultiRemoveHandle) &&
            library.Resolve("curl_multi_perform", c.MultiPerform) &&
            library.Resolve("curl_multi_info_read", c.MultiInfoRead) &&
            library.Resolve("curl_slist_append", c.SlistAppend) && library.Resolve("curl_slist_free_all", c.SlistFreeAll);
  if (!ok) return std::nullopt;
  LoadedLibrary tls(TLS_LIBRARY, "http");
  if (!tls.IsOpen() || !tls.Resolve("SSL_CTX_get_cert_store", c.SslCertStore)) return std::nullopt;
  library.Keep();  // loaded for the rest of the run
  tls.Keep();
  // Once, before any other call into the library; it is not to be called from two threads at once.
  if (c.GlobalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    Log::Warning("http: {} did not initialise", LIBRARY);
    return std::nullopt;
  }
  return c;
}

// Also becomes true after a failed load, so waiting requests are then refused instead of waiting
// forever.
std::atomic<bool>& Finished() {
  static std::atomic<bool> finished{false};
  return finished;
}
}  // namespace

const CurlLibrary* CurlLibrary::Get() {
  // A failure is kept like a success: later calls answer nullptr without trying again.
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
  // Only the first call starts a thread; later ones find the loader already built.
  static Loader loader;
}

bool CurlLibrary::Loaded() { return Finished().load(std::memory_order_acquire); }

}  // namespace engine
