/*
 * Reads form and query text into a map and escapes single values for URLs and for HTML. Parse
 * splits on the raw & and = before it decodes, so an escaped separator stays part of its name or
 * value.
 */
#include "server/FormText.h"

#include <algorithm>

#include "server/HttpMessage.h"

namespace rules {

namespace {

// A form's text: "+" stands for a space, then percent escapes ("%2B" is a plus).
std::string Decode(std::string_view text) {
  std::string spaced(text);
  // Must precede the percent decoding: "a%2Bb+c" becomes "a%2Bb c", then "a+b c". The other way
  // round, the real plus would turn into a space.
  std::replace(spaced.begin(), spaced.end(), '+', ' ');
  return PercentDecode(spaced);
}

}  // namespace

std::map<std::string, std::string> FormText::Parse(std::string_view text) {
  std::map<std::string, std::string> fields;
  while (!text.empty()) {
    const size_t end = text.find('&');
    const std::string_view pair = text.substr(0, end);
    const size_t equals = pair.find('=');
    // Only the first = splits, so "x=y=z" gives x the value "y=z"; a name without = gets "".
    fields.emplace(Decode(pair.substr(0, equals)), equals == std::string_view::npos ? "" : Decode(pair.substr(equals + 1)));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return fields;
}

std::string FormText::Encode(std::string_view text) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::string out;
  // Unsigned, because isalnum does not accept negative values and HEX needs an index from 0 to 15.
  for (const unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += HEX[c >> 4];
      out += HEX[c & 0x0f];
    }
  }
  return out;
}

std::string FormText::Html(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace rules
