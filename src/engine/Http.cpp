/*
 * Owns the process's single HTTP client and builds an offline one on demand.
 */
#include "engine/Http.h"

#include <stdexcept>

namespace engine {

namespace {
std::unique_ptr<HttpClient>& Installed() {
  static std::unique_ptr<HttpClient> client;
  return client;
}

// Until the transport lands every request fails at once.
class OfflineClient : public HttpClient {
 public:
  // Runs the callback before Send returns, so callers must be ready for it by then.
  void Send(HttpRequest, Callback done) override { done({0, "", "no transport"}); }
  void Poll() override {}
  size_t InFlight() const override { return 0; }
};
}  // namespace

HttpClient& Http::Client() {
  if (!Installed()) Installed() = std::make_unique<OfflineClient>();
  return *Installed();
}

// Frees the previous client, so references from Client() go stale.
void Http::SetClient(std::unique_ptr<HttpClient> client) { Installed() = std::move(client); }

}  // namespace engine
