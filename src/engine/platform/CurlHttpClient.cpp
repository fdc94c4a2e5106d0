#include "engine/platform/CurlHttpClient.h"

#include <fmt/format.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/World.h"

namespace engine {

struct CurlHttpClient::Transfer {
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  HttpRequest request;  // owns the body bytes libcurl reads while sending
  Callback done;
  HttpResponse response;
  std::string statusLine;
  std::string trustedPem;   // extra certificates for this transfer's TLS handshake
  bool oversized = false;   // the answer passed MAX_BODY and was cut off
  char errorText[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
  }
};

namespace {

// libcurl hands over the body after decompression, so the limit holds for a small compressed
// answer that unpacks into a huge one. Taking less than offered ends the transfer.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<CurlHttpClient::Transfer*>(user);
  const size_t length = size * count;
  if (t->response.body.size() + length > HttpResponse::MAX_BODY) {
    t->oversized = true;
    return 0;
  }
  t->response.body.append(data, length);
  return length;
}

// Adds the trusted certificates to the store libcurl already filled with the system's.
CURLcode OnSslContext(CURL*, void* sslContext, void* user) {
  const auto& pemFile = *static_cast<const std::string*>(user);
  X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
  return X509_STORE_load_file(store, pemFile.c_str()) == 1 ? CURLE_OK : CURLE_SSL_CACERT_BADFILE;
}

// Keeps the latest status line; a redirect or an interim 100 answer starts a new one.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  std::string line(data, size * count);
  if (line.starts_with("HTTP/")) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n' || line.back() == ' ')) line.pop_back();
    *static_cast<std::string*>(user) = std::move(line);
  }
  return size * count;
}

bool HasHeader(const HttpRequest& r, std::string_view name) {
  return std::any_of(r.headers.begin(), r.headers.end(), [&](const auto& h) {
    return std::equal(h.first.begin(), h.first.end(), name.begin(), name.end(),
                      [](char a, char b) { return std::tolower(a) == std::tolower(b); });
  });
}

void InitCurlOnce() {
  static const bool done = [] {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    return true;
  }();
  (void)done;
}

}  // namespace

CurlHttpClient::CurlHttpClient() {
  InitCurlOnce();
  multi_ = curl_multi_init();
}

CurlHttpClient::~CurlHttpClient() {
  for (auto& t : transfers_) curl_multi_remove_handle(multi_, t->easy);
  transfers_.clear();
  if (multi_) curl_multi_cleanup(multi_);
}

void CurlHttpClient::Send(HttpRequest request, Callback done) {
  auto t = std::make_unique<Transfer>();
  t->request = std::move(request);
  t->done = std::move(done);
  const HttpRequest& r = t->request;

  // Failures before the transfer starts are answered on the next Poll as well, so a caller
  // never sees its callback run inside Send.
  auto refuse = [&](std::string error) {
    t->response.error = std::move(error);
    finished_.push_back({std::move(t->response), std::move(t->done)});
  };
  if (r.method != "GET" && r.method != "POST") return refuse(fmt::format("unsupported method {}", r.method));
  t->easy = curl_easy_init();
  if (!multi_ || !t->easy) return refuse("could not start the request");

  CURL* e = t->easy;
  curl_easy_setopt(e, CURLOPT_URL, r.url.c_str());
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  // A redirect would carry a signed body and its signature to another origin: never followed.
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
  t->trustedPem = Http::TrustedCertificates();
  if (!t->trustedPem.empty()) {
    curl_easy_setopt(e, CURLOPT_SSL_CTX_FUNCTION, OnSslContext);
    curl_easy_setopt(e, CURLOPT_SSL_CTX_DATA, &t->trustedPem);
    curl_easy_setopt(e, CURLOPT_CA_CACHE_TIMEOUT, 0L);  // a cached store would keep certificates once added
  }
  curl_easy_setopt(e, CURLOPT_USERAGENT, "Pipmerge");
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, &t->statusLine);
  curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
  if (r.timeoutSeconds > 0)
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, std::max(1L, std::lround(r.timeoutSeconds * 1000)));
  if (r.method == "POST") {
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.body.data());
  }

  for (const auto& [name, value] : r.headers)
    t->headers = curl_slist_append(t->headers, (value.empty() ? name + ";" : name + ": " + value).c_str());
  // A raw body is not a form; and waiting for "100 Continue" would only delay large bodies.
  if (r.method == "POST" && !HasHeader(r, "Content-Type"))
    t->headers = curl_slist_append(t->headers, "Content-Type: application/octet-stream");
  if (!HasHeader(r, "Expect")) t->headers = curl_slist_append(t->headers, "Expect:");
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);

  if (curl_multi_add_handle(multi_, e) != CURLM_OK) return refuse("could not start the request");
  transfers_.push_back(std::move(t));
}

void CurlHttpClient::Poll() {
  if (multi_ && !transfers_.empty()) {
    int running = 0;
    curl_multi_perform(multi_, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Transfer* t = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
      HttpResponse& resp = t->response;
      curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &resp.code);
      if (t->oversized) {
        resp = HttpResponse{};
        resp.error = fmt::format("answer over {} KiB", HttpResponse::MAX_BODY / 1024);
      } else if (msg->data.result != CURLE_OK)
        resp.error = t->errorText[0] ? t->errorText : curl_easy_strerror(msg->data.result);
      else if (resp.code >= 400)
        resp.error = t->statusLine.empty() ? fmt::format("HTTP {}", resp.code) : t->statusLine;
      curl_multi_remove_handle(multi_, t->easy);
      finished_.push_back({std::move(resp), std::move(t->done)});
      std::erase_if(transfers_, [t](const auto& p) { return p.get() == t; });
    }
  }
  // Callbacks may send new requests or even replace this client, so they run last and only
  // from a local list.
  auto ready = std::move(finished_);
  finished_.clear();
  for (auto& f : ready)
    if (f.done) World::Guard("http callback", [&] { f.done(f.response); });
}

}  // namespace engine
