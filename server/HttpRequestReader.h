#pragma once
// Reads HTTP/1.1 requests from the bytes of one connection, without any I/O of its own: the
// listener feeds it what arrives, the fuzzer feeds it anything. It keeps the limits of
// HttpLimits (431 for long headers, 413 for long bodies, counted after gzip or deflate decoding
// so that a small compressed body cannot unpack into a large one) and refuses what it cannot
// read with a status and a reason (501 for a transfer coding other than "chunked", as nginx).
//
//   HttpRequestReader reader(limits, peer);
//   size_t used = 0;
//   switch (reader.Feed(unread, used)) {  // then drop `used` bytes of `unread`
//     case Progress::NeedMore: read more (answer "100 Continue" first when TakeContinue());
//     case Progress::Request: handle reader.TakeRequest();
//     case Progress::Refused: answer reader.Refused(); close the connection when it says so;
//   }
//   reader.Reset() before the next request.
#include <memory>
#include <string>
#include <string_view>

#include "server/HttpLimits.h"
#include "server/HttpMessage.h"

namespace rules {

class HttpRequestReader {
 public:
  enum class Progress { NeedMore, Request, Refused };
  struct Refusal {
    int status = 400;
    std::string reason;
    bool close = true;  // false when the request was read whole, so the connection can go on
  };

  HttpRequestReader(const HttpLimits& limits, std::string peer);
  ~HttpRequestReader();
  HttpRequestReader(const HttpRequestReader&) = delete;
  HttpRequestReader& operator=(const HttpRequestReader&) = delete;

  // Takes what it can of `bytes`, the unread input, which may hold the start of the next
  // request too; `used` tells how many bytes it took.
  Progress Feed(std::string_view bytes, size_t& used);
  // Starts on the next request (after Request, or after a refusal that keeps the connection).
  void Reset();

  bool Started() const;     // a byte of the current request has come
  bool HeaderDone() const;  // its header is complete
  // True once per request: its header asked for "100-continue" and the body is still to come.
  bool TakeContinue();
  // The request read whole; what the reader holds afterwards is unspecified until Reset.
  HttpRequest TakeRequest();
  // What is known of the current request (method and target once its first line came).
  const HttpRequest& Current() const;
  const Refusal& Refused() const;
  // Whether the client keeps the connection after the request just read or refused.
  bool KeepAlive() const;

 private:
  class Parser;
  const HttpLimits limits;
  const std::string peer;
  std::unique_ptr<Parser> parser;
  Refusal refusal;
  bool refused = false;
  bool started = false;
  bool continueTaken = false;
};

}  // namespace rules
