/*
 * Holds the one HttpClient that all requests go through and the path of the extra certificate
 * file. The client is made by the first Client call, while Poll and InFlight leave an empty slot
 * empty.
 */
#include "engine/platform/Http.h"

#ifdef __EMSCRIPTEN__
#include "engine/platform/WebHttpClient.h"
#else
#include "engine/platform/CurlHttpClient.h"
#endif

namespace engine {

namespace {
std::unique_ptr<HttpClient>& Installed() {
  static std::unique_ptr<HttpClient> client;
  return client;
}
std::string& Trusted() {
  static std::string pemFile;
  return pemFile;
}
}  // namespace

// The reference lasts only until SetClient or Reset destroys the client, so fetch it anew for each
// use.
HttpClient& Http::Client() {
#ifdef __EMSCRIPTEN__
  if (!Installed()) Installed() = std::make_unique<WebHttpClient>();
#else
  if (!Installed()) Installed() = std::make_unique<CurlHttpClient>();
#endif
  return *Installed();
}

void Http::SetClient(std::unique_ptr<HttpClient> client) { Installed() = std::move(client); }
size_t Http::InFlight() { return Installed() ? Installed()->InFlight() : 0; }

void Http::Poll() {
  if (Installed()) Installed()->Poll();
}

void Http::Reset() {
  Installed().reset();
  Trusted().clear();
}

void Http::TrustCertificates(std::string pemFile) { Trusted() = std::move(pemFile); }

const std::string& Http::TrustedCertificates() { return Trusted(); }

}  // namespace engine
