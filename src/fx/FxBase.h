#pragma once
// The cash-reward engine's toolbox: its two HTTP requests (plain GET, signed JSON POST), the
// MD5 signature, the device address it reports, the small file store in the data directory,
// time conversions, the comparison names of item conditions and the engine's switchable log.
// Requests run as routines on a host component, so they never hold up the frame loop; when
// the host goes away its routines end and their callbacks are not called.
#include <fmt/format.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/Http.h"
#include "engine/core/Routine.h"

namespace fx {

class FxBase {
 public:
  using SuccessDelegate = std::function<void(const std::string& result)>;
  using FailDelegate = std::function<void(int64_t code, const std::string& errorMsg)>;
  using TimePoint = std::chrono::system_clock::time_point;

  // How long a request may take before it fails with code 0. Tests shorten them to see a
  // time-out happen without waiting one out; the game never changes them.
  struct Timeouts {
    double getSeconds = 5;
    double postSeconds = 15;
    bool operator==(const Timeouts&) const = default;
  };
  static Timeouts timeouts;
  static constexpr const char* CONTENT_TYPE = "application/json;charset=utf-8";
  // Sent as "X-Forwarded-For" when the host name has no IPv4 address: the unspecified address.
  static constexpr const char* UNSPECIFIED_ADDRESS = "0.0.0.0";

  static bool debug;

  static void HttpGET(engine::Component* host, const std::string& url, SuccessDelegate success, FailDelegate fail);
  static void HttpPostJson(engine::Component* host, const std::string& url, const std::string& jsonBody,
                           const std::string& secret, SuccessDelegate success, FailDelegate fail);

  static std::string MD5(const std::string& text);
  static std::optional<std::string> getIp();

  static void SaveFile(const std::string& fileName, const std::string& data);
  static std::optional<std::string> LoadFile(const std::string& fileName);

  static std::string GetTimeZone();
  static int64_t ToTimestamp(TimePoint time);
  static TimePoint FromTimestamp(int64_t seconds);
  static bool JudgeOp(double ori, const std::string& op, double value);

  static void SetDebug(bool d) { debug = d; }
  static void Log(const std::string& text);
  // Formats only when the log is on, so decisions pay nothing for their log lines.
  template <class... A>
  static void Log(fmt::format_string<A...> f, A&&... a) {
    if (debug) Log(fmt::format(f, std::forward<A>(a)...));
  }
  static void LogException(const std::string& text, const std::string& failure);

 private:
  static engine::Routine InternalHttpGet(std::string url, SuccessDelegate success, FailDelegate fail);
  static engine::Routine InternalHttpPost(std::string url, std::string jsonBody, std::string secret,
                                          SuccessDelegate success, FailDelegate fail);
  // Sends, waits for the answer, logs a failure as the request's kind wants and calls one outcome.
  static engine::Routine Exchange(engine::HttpRequest request, SuccessDelegate success, FailDelegate fail);
  static void Start(engine::Component* host, engine::Routine routine, const FailDelegate& fail);
};

}  // namespace fx
