#pragma once
// The real HTTP client: every request is an easy handle on one libcurl multi handle. Poll drives
// the transfers without waiting on the network and hands finished answers to their callbacks on
// the calling (main) thread. Certificates are checked against the system's, plus those of
// Http::TrustedCertificates; redirects are not followed; answers stop at HttpResponse::MAX_BODY.
#include <curl/curl.h>

#include <memory>
#include <vector>

#include "engine/platform/Http.h"

namespace engine {

class CurlHttpClient : public HttpClient {
 public:
  CurlHttpClient();
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  void Send(HttpRequest request, Callback done) override;
  void Poll() override;
  size_t InFlight() const override { return transfers_.size() + finished_.size(); }

  struct Transfer;  // one request in flight; libcurl's callbacks are handed it

 private:
  struct Finished {
    HttpResponse response;
    Callback done;
  };
  CURLM* multi_ = nullptr;
  std::vector<std::unique_ptr<Transfer>> transfers_;
  std::vector<Finished> finished_;  // answered, waiting for the next Poll
};

}  // namespace engine
