#pragma once
// The real HTTP client: every request is an easy handle on one libcurl multi handle. Poll drives
// the transfers without waiting on the network and hands finished answers to their callbacks on
// the calling (main) thread. Requests sent before libcurl is loaded (CurlLibrary, loaded ahead
// at the first one) wait, counted in flight, and start at the first Poll after it is there. Certificates are checked against the system's, plus those of
// Http::TrustedCertificates; redirects are not followed; answers stop at HttpResponse::MAX_BODY.

#include <memory>
#include <vector>

#include "engine/platform/CurlLibrary.h"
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
  size_t InFlight() const override { return waiting_.size() + transfers_.size() + finished_.size(); }

  struct Transfer;  // one request in flight; libcurl's callbacks are handed it

 private:
  struct Waiting {
    HttpRequest request;
    Callback done;
  };
  struct Finished {
    HttpResponse response;
    Callback done;
  };
  // Whether libcurl is loaded (asking for it to be, the first time); takes it up when it is.
  bool LibraryReady();
  void Start(HttpRequest request, Callback done);
  bool ready_ = false;
  const CurlLibrary* lib_ = nullptr;  // nullptr where libcurl is missing: every request is refused
  CURLM* multi_ = nullptr;
  std::vector<Waiting> waiting_;  // sent before libcurl was there
  std::vector<std::unique_ptr<Transfer>> transfers_;
  std::vector<Finished> finished_;  // answered, waiting for the next Poll
};

}  // namespace engine
