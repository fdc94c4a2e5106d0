#pragma once
// HTTP for the game: GET and POST with a raw body, headers and a per-request time-out. Answers
// (response code, body, error text) are delivered on the main thread from the frame loop. No
// redirect is followed (a 3xx is an answer like any other) and no answer is read past
// HttpResponse::MAX_BODY. The real client sits on libcurl's multi interface; tests install a
// double with SetClient.
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {

struct HttpRequest {
  std::string method = "GET";  // "GET" or "POST"
  std::string url;
  std::string body;
  std::map<std::string, std::string> headers;
  double timeoutSeconds = 0;   // 0: no time-out of its own
};

struct HttpResponse {
  // An answer longer than this, after decompression, is a transport error (code 0).
  static constexpr size_t MAX_BODY = 1024 * 1024;

  long code = 0;          // HTTP status; 0 when no answer came
  std::string body;
  std::string error;      // empty on success; a 4xx/5xx answer carries its status text here
  bool ok() const { return error.empty(); }
};

class HttpClient {
 public:
  using Callback = std::function<void(const HttpResponse&)>;
  virtual ~HttpClient() = default;
  virtual void Send(HttpRequest request, Callback done) = 0;
  virtual void Poll() = 0;             // delivers finished answers (frame loop)
  virtual size_t InFlight() const = 0;
};

class Http {
 public:
  static HttpClient& Client();  // the curl client unless a double was installed
  static void SetClient(std::unique_ptr<HttpClient> client);  // nullptr: back to the real one
  static void Send(HttpRequest request, HttpClient::Callback done) { Client().Send(std::move(request), std::move(done)); }
  // Neither of these makes a client: with none there is nothing in flight.
  static size_t InFlight();
  static void Poll();  // step 7 of the frame
  // Drops the client with its unfinished requests (their callbacks never run), and the
  // certificates trusted below.
  static void Reset();
  // A PEM file of certificates trusted for https besides the system's (a rule server with a
  // certificate of its own); "" for none. Requests sent from now on use it.
  static void TrustCertificates(std::string pemFile);
  static const std::string& TrustedCertificates();
};

}  // namespace engine
