#pragma once
// A stand-in HTTP client for tests and offline runs: it records every request and answers each
// one from a handler on the next Poll, as the real client answers from the frame loop.
#include <functional>
#include <vector>

#include "engine/platform/Http.h"

namespace engine {

class FakeHttpClient : public HttpClient {
 public:
  using Handler = std::function<HttpResponse(const HttpRequest&)>;
  // Without a handler every request fails as an unreachable host does (code 0).
  explicit FakeHttpClient(Handler handler = {}) : handler_(std::move(handler)) {}

  void Send(HttpRequest request, Callback done) override;
  void Poll() override;
  size_t InFlight() const override { return pending_.size(); }

  const std::vector<HttpRequest>& requests() const { return requests_; }

 private:
  struct Pending {
    HttpRequest request;
    Callback done;
  };
  Handler handler_;
  std::vector<HttpRequest> requests_;
  std::vector<Pending> pending_;
};

}  // namespace engine
