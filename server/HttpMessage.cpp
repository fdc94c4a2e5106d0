/*
 * Looks up request headers, turns a response into the bytes to send, and decodes percent escapes.
 * The functions share no state; the connection calls Serialize() once per answer, and the request
 * reader uses PercentDecode() for the path.
 */
#include "server/HttpMessage.h"

#include <ostream>  // before Boost: its string_view prints to streams

#include <boost/beast/http/status.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>

namespace rules {

namespace {

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Without CR and LF a value cannot end its header line early.
void AppendClean(std::string& out, std::string_view text) {
  for (const char c : text) {
    if (c != '\r' && c != '\n') out.push_back(c);
  }
}

}  // namespace

const std::string* HttpRequest::Header(std::string_view name) const {
  for (const auto& [key, value] : headers) {
    if (SameName(key, name)) return &value;
  }
  return nullptr;
}

std::string HttpResponse::Serialize(bool keepAlive, int requestVersion, bool head) const {
  namespace http = boost::beast::http;
  const auto reason = http::obsolete_reason(http::int_to_status(static_cast<unsigned>(status)));
  std::string out;
  out.reserve(160 + body.size());
  out.append("HTTP/1.1 ").append(std::to_string(status)).append(" ");
  out.append(reason.empty() ? "Unknown" : std::string_view(reason.data(), reason.size()));
  out.append("\r\n");
  if (!contentType.empty()) {
    out.append("Content-Type: ");
    AppendClean(out, contentType);
    out.append("\r\n");
  }
  out.append("Content-Length: ").append(std::to_string(body.size())).append("\r\n");
  // HTTP/1.1 keeps connections open by default, so only closing is announced; a 1.0 client has to
  // be told that it stays open.
  if (!keepAlive) {
    out.append("Connection: close\r\n");
  } else if (requestVersion == 10) {
    out.append("Connection: keep-alive\r\n");
  }
  for (const auto& [name, value] : headers) {
    AppendClean(out, name);
    out.append(": ");
    AppendClean(out, value);
    out.append("\r\n");
  }
  out.append("\r\n");
  if (!head) out.append(body);
  return out;
}

std::string PercentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned byte = 0;
    // Both characters must be hex digits: "%2F" becomes "/", while "%2G" and a final "%2" stay.
    // The result is not decoded again, so "%252F" gives "%2F".
    if (text[i] == '%' && i + 2 < text.size() &&
        std::from_chars(text.data() + i + 1, text.data() + i + 3, byte, 16).ptr == text.data() + i + 3) {
      out.push_back(static_cast<char>(byte));
      i += 2;
      continue;
    }
    out.push_back(text[i]);
  }
  return out;
}

}  // namespace rules
