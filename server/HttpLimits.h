#pragma once
// How much an HTTP client may send and how long it may take, as HttpListener enforces them.
#include <chrono>
#include <cstddef>

namespace rules {

struct HttpLimits {
  size_t maxConnections = 10000;         // more are closed as soon as they are accepted
  size_t maxHeaderBytes = 16 * 1024;     // request line and header fields; more: 431
  size_t maxBodyBytes = 64 * 1024;       // after content decoding; more: 413
  // An oversized body up to this many bytes on the wire is read and dropped after its 413, so
  // that the connection goes on with the next request; a longer one closes the connection.
  size_t maxDrainBytes = 4 * 1024 * 1024;
  std::chrono::milliseconds headerDeadline{10'000};  // from a request's first byte (or a new connection)
  std::chrono::milliseconds bodyDeadline{15'000};    // from the end of the header; also for sending the answer
  std::chrono::milliseconds idleDeadline{30'000};    // between requests on a kept-alive connection
};

}  // namespace rules
