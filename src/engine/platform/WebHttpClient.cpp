/*
 * Runs HTTP requests through the browser's fetch and brings the answers back to C++ by polling.
 * Send files the callback under a new id and starts a fetch; when that settles, the JavaScript
 * side appends the answer to a list on Module that all clients share, tagged with owner and id.
 * Poll takes this client's answers off the list in the order they finished, a next call and then a
 * take call for each, and finds the callbacks by id.
 */
#include "engine/platform/WebHttpClient.h"

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace engine {

namespace {
// clang-format off
EM_JS(void, pipmerge_fetch, (int owner, int id, const char* method, const char* url, const char* headers,
                             const char* body, int bodySize, int timeoutMs, int maxBody), {
  const done = Module.pipmergeFetched || (Module.pipmergeFetched = []);
  const answer = (code, bytes, error) => done.push({owner, id, code, bytes, error});
  if (UTF8ToString(method) !== "GET" && UTF8ToString(method) !== "POST") {
    answer(0, new Uint8Array(0), "unsupported method " + UTF8ToString(method));
    return;
  }
  const init = {method: UTF8ToString(method), headers: JSON.parse(UTF8ToString(headers)), redirect: "manual",
                credentials: "same-origin", cache: "no-store"};
  if (init.method === "POST") init.body = HEAPU8.slice(body, body + bodySize);
  const abort = new AbortController();
  init.signal = abort.signal;
  let timedOut = false;
  const timer = timeoutMs > 0 ? setTimeout(() => { timedOut = true; abort.abort(); }, timeoutMs) : 0;
  (async () => {
    try {
      let r;
      try {
        r = await fetch(UTF8ToString(url), init);
      } catch (e) {
        Module.pipmergeUnreachable = true;  // no server reached: the connection is lost (WebNetwork)
        throw e;
      }
      Module.pipmergeUnreachable = false;
      // With redirect "manual" the browser hides a 3xx behind an opaque response of status 0, so
      // the answer carries this text instead of the real status.
      if (r.type === "opaqueredirect") throw new Error("redirect not followed");
      const parts = [];
      let size = 0;
      if (r.body) {
        const reader = r.body.getReader();
        for (;;) {
          const {done: end, value} = await reader.read();
          if (end) break;
          size += value.length;
          // Checked before the chunk is kept, so memory stays bounded whatever length the server
          // announces. With a maxBody of 1048576, exactly that many bytes pass and one more fails
          // as "answer over 1024 KiB".
          if (size > maxBody) {
            reader.cancel();
            throw new Error("answer over " + (maxBody / 1024) + " KiB");
          }
          parts.push(value);
        }
      }
      const bytes = new Uint8Array(size);
      let at = 0;
      for (const p of parts) { bytes.set(p, at); at += p.length; }
      answer(r.status, bytes, r.status >= 400 ? ("HTTP " + r.status + (r.statusText ? " " + r.statusText : "")) : "");
    } catch (e) {
      // An abort by the timer throws like any other failure; the flag is what tells a time-out
      // apart.
      answer(0, new Uint8Array(0), timedOut ? "timed out after " + timeoutMs + " ms" : String(e && e.message || e));
    } finally {
      if (timer) clearTimeout(timer);
    }
  })();
});

// The next finished answer for `owner`: its number (-1: none), with its code, size and error
// length kept for pipmerge_fetch_take.
EM_JS(int, pipmerge_fetch_next, (int owner, int* code, int* size, int* errorSize), {
  const done = Module.pipmergeFetched || [];
  const i = done.findIndex((a) => a.owner === owner);
  if (i < 0) return -1;
  const a = done[i];
  Module.pipmergeTaken = a;
  done.splice(i, 1);
  HEAP32[code >> 2] = a.code;
  HEAP32[size >> 2] = a.bytes.length;
  HEAP32[errorSize >> 2] = lengthBytesUTF8(a.error) + 1;
  return a.id;
});

// Copies out the answer that the last next call set aside, so it must run before another next
// replaces it, with buffers of the sizes that call reported.
EM_JS(void, pipmerge_fetch_take, (char* body, char* error, int errorSize), {
  const a = Module.pipmergeTaken;
  HEAPU8.set(a.bytes, body);
  stringToUTF8(a.error, error, errorSize);
  Module.pipmergeTaken = null;
});

EM_JS(void, pipmerge_fetch_forget, (int owner), {
  Module.pipmergeFetched = (Module.pipmergeFetched || []).filter((a) => a.owner !== owner);
});
// clang-format on

int NextOwner() {
  // Numbers are not reused, so an answer that arrives after its client is gone cannot reach a
  // newer client.
  static int owners = 0;
  return ++owners;
}
}  // namespace

WebHttpClient::WebHttpClient() : owner_(NextOwner()) {}
WebHttpClient::~WebHttpClient() { pipmerge_fetch_forget(owner_); }

void WebHttpClient::Send(HttpRequest r, Callback done) {
  const int id = ++next_;
  waiting_[id] = std::move(done);
  // Every answer, failures too, comes on a later Poll: a callback never runs inside Send.
  nlohmann::json headers = nlohmann::json::object();
  for (const auto& [name, value] : r.headers) headers[name] = value;
  if (r.method == "POST" && !r.headers.contains("Content-Type")) headers["Content-Type"] = "application/octet-stream";
  // Zero means no timer on the JavaScript side, so a tiny positive time-out is raised to 1: 0.0004
  // s rounds to 0 ms and becomes 1 ms.
  const int timeoutMs = r.timeoutSeconds > 0 ? std::max(1, static_cast<int>(std::lround(r.timeoutSeconds * 1000))) : 0;
  // These pointers are good only during the call, some of them into temporaries; the JavaScript
  // side copies the strings and body before its first await.
  pipmerge_fetch(owner_, id, r.method.c_str(), r.url.c_str(), headers.dump().c_str(), r.body.data(),
                 static_cast<int>(r.body.size()), timeoutMs, static_cast<int>(HttpResponse::MAX_BODY));
}

void WebHttpClient::Poll() {
  struct Finished {
    HttpResponse response;
    Callback done;
  };
  std::vector<Finished> ready;
  int code = 0, size = 0, errorSize = 0;
  for (int id; (id = pipmerge_fetch_next(owner_, &code, &size, &errorSize)) >= 0;) {
    HttpResponse response;
    response.code = code;
    response.body.resize(static_cast<size_t>(size));
    std::string error(static_cast<size_t>(errorSize), '\0');
    pipmerge_fetch_take(response.body.data(), error.data(), errorSize);
    // The reported size counts the terminating zero, and going through c_str drops it again: "HTTP
    // 404" comes in 9 bytes and ends as 8 characters.
    response.error = error.c_str();
    auto it = waiting_.find(id);
    if (it == waiting_.end()) continue;
    ready.push_back({std::move(response), std::move(it->second)});
    waiting_.erase(it);
  }
  // Callbacks may send new requests or even replace this client, so they run last and only
  // from a local list.
  for (auto& f : ready)
    if (f.done) World::Guard("http callback", [&] { f.done(f.response); });
}

}  // namespace engine
