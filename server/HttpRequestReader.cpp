/*
 * Turns the bytes of a connection into one HttpRequest at a time, inflating gzip or deflate bodies
 * as they arrive. Feed() pushes bytes into a parser whose callbacks fill the request, and reports
 * whether it needs more, has a request or refuses it. The caller keeps the bytes Feed() did not
 * use and offers them again with more behind them. After a request has been answered, Reset() must
 * come before the next Feed(). Two body limits apply: one on the decoded bytes kept, one on the
 * raw bytes read.
 */
#include "server/HttpRequestReader.h"

#include <zlib.h>

#include <boost/beast/core/string.hpp>
#include <boost/beast/http/basic_parser.hpp>
#include <boost/beast/http/error.hpp>

#include <optional>

namespace rules {

namespace http = boost::beast::http;
using boost::beast::error_code;
using boost::beast::string_view;

namespace {

// Rounds down: 1536 bytes read as "1 KiB".
std::string KiB(size_t bytes) { return std::to_string(bytes / 1024) + " KiB"; }

std::string_view Trimmed(string_view text) {
  std::string_view view(text.data(), text.size());
  while (!view.empty() && (view.front() == ' ' || view.front() == '\t')) view.remove_prefix(1);
  while (!view.empty() && (view.back() == ' ' || view.back() == '\t')) view.remove_suffix(1);
  return view;
}

}  // namespace

// Beast's parser with callbacks that build an HttpRequest as the bytes come, decoding the body
// on the way.
class HttpRequestReader::Parser final : public http::basic_parser<true> {
 public:
  // The parser's body limit is the larger view of a body, the bytes taken from the wire; maxBody
  // is checked in Take() against what is kept after decoding.
  Parser(const HttpLimits& limits, const std::string& peer) : maxBody(limits.maxBodyBytes) {
    header_limit(static_cast<std::uint32_t>(limits.maxHeaderBytes));
    body_limit(limits.maxDrainBytes);
    // Lets one put() carry on from the header into the body instead of stopping after each part.
    eager(true);
    request.peer = peer;
  }
  ~Parser() override {
    // The flag is set only between inflateInit2 and inflateEnd, so the zlib state is freed once,
    // here or in Drop().
    if (inflating) inflateEnd(&stream);
  }

  HttpRequest request;
  bool expectContinue = false;
  bool oversized = false;  // the decoded body passed maxBody: the rest is read and dropped
  std::optional<Refusal> refusal;  // what the callbacks refused

 private:
  void Refuse(int status, std::string reason, error_code& ec) {
    // These refusals close the connection: parsing stops mid-message, so where the next request
    // would begin is unknown.
    refusal = Refusal{status, std::move(reason), true};
    ec = http::error::bad_value;  // stops the parser; the refusal says why
  }

  void on_request_impl(http::verb, string_view method, string_view target, int version, error_code&) override {
    request.method.assign(method.data(), method.size());
    request.target.assign(target.data(), target.size());
    request.version = version;
    const std::string_view whole(target.data(), target.size());
    // The query is cut off before decoding, so an escaped question mark stays in the path:
    // "/a%3Fb?x=1" gives "/a?b". Without a '?' the whole target is taken.
    request.path = PercentDecode(whole.substr(0, whole.find('?')));
  }

  void on_response_impl(int, string_view, int, error_code& ec) override { ec = http::error::bad_method; }

  void on_field_impl(http::field name, string_view nameText, string_view value, error_code& ec) override {
    request.headers.emplace_back(std::string(nameText.data(), nameText.size()), std::string(value.data(), value.size()));
    if (name == http::field::expect && boost::beast::iequals(Trimmed(value), "100-continue")) expectContinue = true;
    // Bodies come whole or in chunks: any other transfer coding, or a list of them, would leave
    // the body's bytes to be read as a request of their own.
    if (name == http::field::transfer_encoding && !boost::beast::iequals(Trimmed(value), "chunked")) {
      Refuse(501, "transfer encoding not implemented", ec);
      return;
    }
    if (name == http::field::content_encoding) {
      const std::string_view coding = Trimmed(value);
      if (boost::beast::iequals(coding, "identity")) return;
      // A second coding is refused as well, since the body is decoded only once.
      if (encoding || !(boost::beast::iequals(coding, "gzip") || boost::beast::iequals(coding, "x-gzip") ||
                        boost::beast::iequals(coding, "deflate"))) {
        Refuse(415, "content encoding not accepted", ec);
        return;
      }
      encoding = true;
    }
  }

  void on_header_impl(error_code& ec) override {
    // A client waiting for "100 Continue" would never send the body we would have to read.
    const auto length = content_length();
    // Compressed bodies are left out because their length does not tell the decoded size. Without
    // the Expect header an oversized body is read and dropped instead, which lets the connection
    // be kept.
    if (expectContinue && !encoding && length && *length > maxBody) Refuse(413, "body over " + KiB(maxBody), ec);
  }

  void on_body_init_impl(const boost::optional<std::uint64_t>& length, error_code& ec) override {
    if (!encoding) {
      // Reserves only for a length within the limit, so a huge announced length does not claim
      // memory.
      if (length && *length <= maxBody) request.body.reserve(*length);
      return;
    }
    // 15 + 32: a zlib or a gzip stream, told apart by its header.
    if (inflateInit2(&stream, 15 + 32) != Z_OK) {
      Refuse(500, "no memory to decode the body", ec);
      return;
    }
    inflating = true;
  }

  std::size_t on_body_impl(string_view body, error_code& ec) override {
    Take(std::string_view(body.data(), body.size()), ec);
    // Reports everything as consumed even when Take() dropped it, so the parser moves on through
    // the body.
    return body.size();
  }

  void on_chunk_header_impl(std::uint64_t, string_view, error_code&) override {}

  std::size_t on_chunk_body_impl(std::uint64_t, string_view body, error_code& ec) override {
    Take(std::string_view(body.data(), body.size()), ec);
    return body.size();
  }

  void on_finish_impl(error_code& ec) override {
    // A dropped body was not decoded to its end, so for it a missing end of stream means nothing.
    if (encoding && !oversized && !streamEnded) Refuse(400, "compressed body cut short", ec);
  }

  void Take(std::string_view bytes, error_code& ec) {
    if (oversized || bytes.empty()) return;
    if (!encoding) {
      // Checked before appending: with a limit of 1000 and 900 bytes held, 200 more drop the body.
      if (request.body.size() + bytes.size() > maxBody) return Drop();
      request.body.append(bytes);
      return;
    }
    if (streamEnded) return Refuse(400, "bytes after the compressed body", ec);
    // zlib's next_in is not const in its default declaration, hence the cast.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    char out[16 * 1024];
    do {
      stream.next_out = reinterpret_cast<Bytef*>(out);
      stream.avail_out = sizeof out;
      const int result = inflate(&stream, Z_NO_FLUSH);
      // Z_BUF_ERROR only means that no progress was possible, as when the last round filled the
      // output exactly and nothing was left over.
      if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) {
        return Refuse(400, "body does not decode", ec);
      }
      const size_t produced = sizeof out - stream.avail_out;
      // Tested after each block of at most 16 KiB, so a small input that expands enormously is
      // stopped early.
      if (request.body.size() + produced > maxBody) return Drop();
      request.body.append(out, produced);
      if (result == Z_STREAM_END) {
        streamEnded = true;
        if (stream.avail_in > 0) return Refuse(400, "bytes after the compressed body", ec);
        return;
      }
    } while (stream.avail_in > 0 || stream.avail_out == 0);
  }

  // Over the limit: nothing more is kept or decoded; the parser's own limit bounds what is read.
  void Drop() {
    oversized = true;
    // Swapping with an empty string frees the memory, which clear() need not do.
    std::string().swap(request.body);
    if (inflating) inflateEnd(&stream);
    inflating = false;
  }

  const size_t maxBody;
  bool encoding = false;  // gzip or deflate
  bool inflating = false;
  bool streamEnded = false;
  z_stream stream{};
};

HttpRequestReader::HttpRequestReader(const HttpLimits& limits, std::string peer)
    : limits(limits), peer(std::move(peer)) {}

HttpRequestReader::~HttpRequestReader() = default;

HttpRequestReader::Progress HttpRequestReader::Feed(std::string_view bytes, size_t& used) {
  used = 0;
  if (!parser) parser = std::make_unique<Parser>(limits, peer);
  if (!bytes.empty()) started = true;
  // Stops at the end of the message, leaving the bytes of a following request unused for the
  // caller.
  while (used < bytes.size() && !parser->is_done()) {
    error_code ec;
    const size_t taken = parser->put(boost::asio::buffer(bytes.data() + used, bytes.size() - used), ec);
    used += taken;
    if (ec == http::error::need_more) break;
    if (ec) {
      // Looked at first, because the error code set along with a callback's refusal is only a
      // means to stop the parser.
      if (parser->refusal) {
        refusal = *parser->refusal;
      } else if (ec == http::error::header_limit) {
        refusal = {431, "headers over " + KiB(limits.maxHeaderBytes), true};
      } else if (ec == http::error::body_limit) {
        refusal = {413, "body over " + KiB(limits.maxBodyBytes), true};
      } else {
        refusal = {400, "bad request: " + ec.message(), true};
      }
      refused = true;
      return Progress::Refused;
    }
    // No error and no progress: leaving here avoids an endless loop.
    if (taken == 0) break;
  }
  if (!parser->is_done()) {
    // Beast bounds the header; this bounds what else it could wait on whole (a chunk's size line).
    if (bytes.size() - used > limits.maxHeaderBytes) {
      refusal = {400, "chunk header over " + KiB(limits.maxHeaderBytes), true};
      refused = true;
      return Progress::Refused;
    }
    return Progress::NeedMore;
  }
  if (parser->oversized) {
    // The body was read to its end, so the next request's start is known and the refusal need not
    // close the connection.
    refusal = {413, "body over " + KiB(limits.maxBodyBytes), false};
    refused = true;
    return Progress::Refused;
  }
  return Progress::Request;
}

// Without this the finished parser would make Feed() report the same request again, using no
// bytes. The next Feed() creates a new parser.
void HttpRequestReader::Reset() {
  parser.reset();
  refusal = {};
  refused = false;
  started = false;
  continueTaken = false;
}

bool HttpRequestReader::Started() const { return started; }

bool HttpRequestReader::HeaderDone() const { return parser && parser->is_header_done(); }

bool HttpRequestReader::TakeContinue() {
  // True at most once per request, and not when the body has already arrived in full, as the
  // client is then no longer waiting.
  if (continueTaken || !parser || !parser->expectContinue || !parser->is_header_done() || parser->is_done()) {
    return false;
  }
  continueTaken = true;
  return true;
}

// Valid only after Feed() returned Request. The parser stays, so KeepAlive() can still be asked
// afterwards.
HttpRequest HttpRequestReader::TakeRequest() { return std::move(parser->request); }

const HttpRequest& HttpRequestReader::Current() const {
  static const HttpRequest none;
  return parser ? parser->request : none;
}

const HttpRequestReader::Refusal& HttpRequestReader::Refused() const { return refusal; }

bool HttpRequestReader::KeepAlive() const {
  // Until the header is complete it is not known what the client wants, so the answer is to close.
  if (!parser || !parser->is_header_done()) return false;
  if (refused && refusal.close) return false;
  return parser->keep_alive();
}

}  // namespace rules
