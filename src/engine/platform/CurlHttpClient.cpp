#include "engine/platform/CurlHttpClient.h"

#include <fmt/format.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/World.h"

namespace engine {

struct CurlHttpClient::Transfer {
  explicit Transfer(const CurlLibrary* lib) : lib(lib) {}
  const CurlLibrary* lib;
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
    if (easy) lib->EasyCleanup(easy);
    if (headers) lib->SlistFreeAll(headers);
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
  X509_STORE* store = CurlLibrary::Get()->SslCertStore(static_cast<SSL_CTX*>(sslContext));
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

}  // namespace

CurlHttpClient::CurlHttpClient() = default;

CurlHttpClient::~CurlHttpClient() {
  for (auto& t : transfers_) lib_->MultiRemoveHandle(multi_, t->easy);
  transfers_.clear();
  if (multi_) lib_->MultiCleanup(multi_);
}

bool CurlHttpClient::LibraryReady() {
  if (ready_) return true;
  CurlLibrary::LoadAhead();
  if (!CurlLibrary::Loaded()) return false;
  lib_ = CurlLibrary::Get();
  if (lib_) multi_ = lib_->MultiInit();
  ready_ = true;
  return true;
}

void CurlHttpClient::Send(HttpRequest request, Callback done) {
  // Failures before the transfer starts are answered on the next Poll as well, so a caller
  // never sees its callback run inside Send; this one needs no library to be told.
  if (request.method != "GET" && request.method != "POST") {
    HttpResponse refused;
    refused.error = fmt::format("unsupported method {}", request.method);
    finished_.push_back({std::move(refused), std::move(done)});
  } else if (LibraryReady()) {
    Start(std::move(request), std::move(done));
  } else {
    waiting_.push_back({std::move(request), std::move(done)});
  }
}

void CurlHttpClient::Start(HttpRequest request, Callback done) {
  auto t = std::make_unique<Transfer>(lib_);
  t->request = std::move(request);
  t->done = std::move(done);
  const HttpRequest& r = t->request;

  auto refuse = [&](std::string error) {
    t->response.error = std::move(error);
    finished_.push_back({std::move(t->response), std::move(t->done)});
  };
  if (multi_) t->easy = lib_->EasyInit();
  if (!t->easy) return refuse("could not start the request");

  CURL* e = t->easy;
  lib_->EasySetopt(e, CURLOPT_URL, r.url.c_str());
  lib_->EasySetopt(e, CURLOPT_NOSIGNAL, 1L);
  lib_->EasySetopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  // A redirect would carry a signed body and its signature to another origin: never followed.
  lib_->EasySetopt(e, CURLOPT_FOLLOWLOCATION, 0L);
  lib_->EasySetopt(e, CURLOPT_ACCEPT_ENCODING, "");
  t->trustedPem = Http::TrustedCertificates();
  if (!t->trustedPem.empty()) {
    lib_->EasySetopt(e, CURLOPT_SSL_CTX_FUNCTION, OnSslContext);
    lib_->EasySetopt(e, CURLOPT_SSL_CTX_DATA, &t->trustedPem);
    lib_->EasySetopt(e, CURLOPT_CA_CACHE_TIMEOUT, 0L);  // a cached store would keep certificates once added
  }
  lib_->EasySetopt(e, CURLOPT_USERAGENT, "Pipmerge");
  lib_->EasySetopt(e, CURLOPT_ERRORBUFFER, t->errorText);
  lib_->EasySetopt(e, CURLOPT_WRITEFUNCTION, OnBody);
  lib_->EasySetopt(e, CURLOPT_WRITEDATA, t.get());
  lib_->EasySetopt(e, CURLOPT_HEADERFUNCTION, OnHeader);
  lib_->EasySetopt(e, CURLOPT_HEADERDATA, &t->statusLine);
  lib_->EasySetopt(e, CURLOPT_PRIVATE, t.get());
  if (r.timeoutSeconds > 0)
    lib_->EasySetopt(e, CURLOPT_TIMEOUT_MS, std::max(1L, std::lround(r.timeoutSeconds * 1000)));
  if (r.method == "POST") {
    lib_->EasySetopt(e, CURLOPT_POST, 1L);
    lib_->EasySetopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
    lib_->EasySetopt(e, CURLOPT_POSTFIELDS, r.body.data());
  }

  for (const auto& [name, value] : r.headers)
    t->headers = lib_->SlistAppend(t->headers, (value.empty() ? name + ";" : name + ": " + value).c_str());
  // A raw body is not a form; and waiting for "100 Continue" would only delay large bodies.
  if (r.method == "POST" && !HasHeader(r, "Content-Type"))
    t->headers = lib_->SlistAppend(t->headers, "Content-Type: application/octet-stream");
  if (!HasHeader(r, "Expect")) t->headers = lib_->SlistAppend(t->headers, "Expect:");
  lib_->EasySetopt(e, CURLOPT_HTTPHEADER, t->headers);

  if (lib_->MultiAddHandle(multi_, e) != CURLM_OK) return refuse("could not start the request");
  transfers_.push_back(std::move(t));
}

void CurlHttpClient::Poll() {
  if (!waiting_.empty() && LibraryReady()) {
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& w : waiting) Start(std::move(w.request), std::move(w.done));
  }
  if (multi_ && !transfers_.empty()) {
    int running = 0;
    lib_->MultiPerform(multi_, &running);
    int left = 0;
    while (CURLMsg* msg = lib_->MultiInfoRead(multi_, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Transfer* t = nullptr;
      lib_->EasyGetinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
      HttpResponse& resp = t->response;
      lib_->EasyGetinfo(t->easy, CURLINFO_RESPONSE_CODE, &resp.code);
      if (t->oversized) {
        resp = HttpResponse{};
        resp.error = fmt::format("answer over {} KiB", HttpResponse::MAX_BODY / 1024);
      } else if (msg->data.result != CURLE_OK)
        resp.error = t->errorText[0] ? t->errorText : lib_->EasyStrerror(msg->data.result);
      else if (resp.code >= 400)
        resp.error = t->statusLine.empty() ? fmt::format("HTTP {}", resp.code) : t->statusLine;
      lib_->MultiRemoveHandle(multi_, t->easy);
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
