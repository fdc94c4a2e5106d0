#include "engine/platform/WebNetwork.h"

#include <emscripten.h>

#include "engine/platform/Device.h"

namespace engine {

namespace {
// clang-format off
// Module.pipmergeUnreachable is set and cleared by WebHttpClient's fetches.
EM_JS(void, pipmerge_network_listen, (void), {
  window.addEventListener("online", () => { Module.pipmergeUnreachable = false; });
});
EM_JS(int, pipmerge_network_reachable, (void), {
  return navigator.onLine && !Module.pipmergeUnreachable ? 1 : 0;
});
// clang-format on
}  // namespace

void WebNetwork::Install() {
  pipmerge_network_listen();
  Network::UseProbe(Reachable);
}

bool WebNetwork::Reachable() { return pipmerge_network_reachable() != 0; }

}  // namespace engine
