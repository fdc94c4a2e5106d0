#pragma once
// The browser's HTTP client: each request is a fetch() of the page, answered on a later frame
// as libcurl's are (Poll hands finished answers to their callbacks on the main thread). The
// same rules as the desktop's: a time-out per request, no redirect followed (the browser hides
// a redirect's answer, so it fails as a transport error), no answer read past
// HttpResponse::MAX_BODY after decompression. Certificates are the browser's business.
#include <map>

#include "engine/platform/Http.h"

namespace engine {

class WebHttpClient : public HttpClient {
 public:
  WebHttpClient();
  ~WebHttpClient() override;
  WebHttpClient(const WebHttpClient&) = delete;
  WebHttpClient& operator=(const WebHttpClient&) = delete;

  void Send(HttpRequest request, Callback done) override;
  void Poll() override;
  size_t InFlight() const override { return waiting_.size(); }

 private:
  int owner_;  // this client's number in the page: answers to a replaced client are dropped
  int next_ = 0;
  std::map<int, Callback> waiting_;  // by request number
};

}  // namespace engine
