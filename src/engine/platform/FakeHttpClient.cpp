#include "engine/platform/FakeHttpClient.h"

#include <fmt/format.h>

#include "engine/core/World.h"

namespace engine {

void FakeHttpClient::Send(HttpRequest request, Callback done) {
  requests_.push_back(request);
  pending_.push_back({std::move(request), std::move(done)});
}

void FakeHttpClient::Poll() {
  auto ready = std::move(pending_);
  pending_.clear();
  Handler handler = handler_;  // a callback may replace this client
  for (auto& p : ready) {
    HttpResponse response;
    if (handler) {
      response = handler(p.request);
      // As the real client does, an error status is an error even when the handler names none.
      if (response.code >= 400 && response.error.empty()) response.error = fmt::format("HTTP {}", response.code);
    } else {
      response.error = "Could not resolve host";
    }
    if (p.done) World::Guard("http callback", [&] { p.done(response); });
  }
}

}  // namespace engine
