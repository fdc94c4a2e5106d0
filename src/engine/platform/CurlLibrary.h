#pragma once
// libcurl, loaded by the program rather than by the dynamic loader before main: the library and
// the two dozen it brings along (TLS, Kerberos, LDAP, SSH, international names...) took about a
// third of a returning player's start to map and link, and the game has no need of them before
// its first request. The HTTP client loads it ahead, on a thread of its own, when that request
// comes, and starts its transfers once it is there.
#include <curl/curl.h>
#include <openssl/ssl.h>

namespace engine {

struct CurlLibrary {
  decltype(&::curl_global_init) GlobalInit;
  decltype(&::curl_easy_init) EasyInit;
  decltype(&::curl_easy_cleanup) EasyCleanup;
  decltype(&::curl_easy_setopt) EasySetopt;
  decltype(&::curl_easy_getinfo) EasyGetinfo;
  decltype(&::curl_easy_strerror) EasyStrerror;
  decltype(&::curl_multi_init) MultiInit;
  decltype(&::curl_multi_cleanup) MultiCleanup;
  decltype(&::curl_multi_add_handle) MultiAddHandle;
  decltype(&::curl_multi_remove_handle) MultiRemoveHandle;
  decltype(&::curl_multi_perform) MultiPerform;
  decltype(&::curl_multi_info_read) MultiInfoRead;
  decltype(&::curl_slist_append) SlistAppend;
  decltype(&::curl_slist_free_all) SlistFreeAll;
  // From the TLS library libcurl brings along (OpenSSL's libssl), for certificates of our own.
  decltype(&::SSL_CTX_get_cert_store) SslCertStore;

  // The loaded and initialised library, loaded at the first call (from any thread; a second
  // caller waits for the first); nullptr (and a log line) when it or one of its functions is missing.
  static const CurlLibrary* Get();
  // Starts Get on a thread of its own, once; the thread is joined when the program ends.
  static void LoadAhead();
  // Whether Get has finished, so that it answers at once.
  static bool Loaded();
};

}  // namespace engine
