#pragma once
// One HTTP request as a handler of HttpListener sees it, and the answer it gives back; the
// transport (sockets, limits, deadlines, content decoding) stays in the listener.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rules {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  std::string method;  // as sent, e.g. "POST"
  std::string target;  // as sent, e.g. "/v2/rule/get?x=1"
  std::string path;    // the target without its query, percent-decoded
  int version = 11;    // 10 for HTTP/1.0, 11 for HTTP/1.1
  HttpHeaders headers;  // names as sent, in order
  std::string body;    // after content decoding
  std::string peer;    // the client's address, e.g. "127.0.0.1"

  // The first header of that name (case-insensitive); null when there is none.
  const std::string* Header(std::string_view name) const;
};

struct HttpResponse {
  int status = 200;
  std::string contentType = "application/json;charset=utf-8";  // "" for no Content-Type
  HttpHeaders headers;  // more headers; Content-Length and Connection are the listener's
  std::string body;
  std::string note;  // the outcome for the request's log line; never a secret

  // Status line, headers and body as one block, ready for a single write. Line breaks in the
  // handler's header names and values are dropped so that no text can start a header of its own.
  // The answer to a HEAD request has the headers alone (Content-Length as a GET would have).
  std::string Serialize(bool keepAlive, int requestVersion = 11, bool head = false) const;
};

// "%2F" and the like decoded; a '%' not followed by two hex digits stays as it is.
std::string PercentDecode(std::string_view text);

}  // namespace rules
