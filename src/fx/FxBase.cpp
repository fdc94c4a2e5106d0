#include "fx/FxBase.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <ctime>

#include "engine/core/ProcessReset.h"
#include "engine/platform/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace fx {

bool FxBase::debug = false;
FxBase::Timeouts FxBase::timeouts;

namespace {
const engine::ResetsWithProcess debugReset{FxBase::debug, "FxBase::debug"};
const engine::ResetsWithProcess timeoutsReset{FxBase::timeouts, "FxBase::timeouts"};
}  // namespace

namespace {
// The device's offset from UTC at a moment, in seconds.
long UtcOffsetAt(std::time_t t) {
  // tm_gmtoff counts seconds east of UTC, so UTC+2 gives 7200 and zones to the west are negative.
  std::tm local{};
  localtime_r(&t, &local);
  return local.tm_gmtoff;
}
}  // namespace

void FxBase::Start(engine::Component* host, engine::Routine routine, const FailDelegate& fail) {
  // An inactive host runs no routine; the caller still gets its one outcome.
  if (host && host->isActiveAndEnabled()) {
    host->StartCoroutine(std::move(routine));
    return;
  }
  engine::Log::Error("fx: http request without an active host component");
  if (fail) fail(0, "no active host component");
}

void FxBase::HttpGET(engine::Component* host, const std::string& url, SuccessDelegate success, FailDelegate fail) {
  // The fail delegate is copied into the routine, not moved, because Start needs it too when the
  // host cannot run the routine.
  Start(host, InternalHttpGet(url, std::move(success), fail), fail);
}

void FxBase::HttpPostJson(engine::Component* host, const std::string& url, const std::string& jsonBody,
                          const std::string& secret, SuccessDelegate success, FailDelegate fail) {
  Start(host, InternalHttpPost(url, jsonBody, secret, std::move(success), fail), fail);
}

engine::Routine FxBase::Exchange(engine::HttpRequest request, SuccessDelegate success, FailDelegate fail) {
  // Read before the request is moved away below. It is true for any POST, with or without a
  // signature.
  bool signedPost = request.method == "POST";
  // The client may answer inside Send (an offline client does), or frames later.
  auto answer = std::make_shared<std::optional<engine::HttpResponse>>();
  // The callback shares ownership of the answer slot, so a response that arrives after the routine
  // was torn down still writes to live memory.
  engine::Http::Send(std::move(request), [answer](const engine::HttpResponse& r) { *answer = r; });
  // Awaiters are named locals: temporaries inside co_await are not reliably destroyed once
  // when a suspended routine is torn down by g++ 12.
  engine::WaitUntil arrived{[answer] { return answer->has_value(); }};
  co_await arrived;
  const engine::HttpResponse& r = **answer;
  // A completed exchange with status 400 or above is a failure too. Without a transport error the
  // text is made from the status, such as "HTTP 404".
  if (!r.ok() || r.code >= 400) {
    std::string error = r.error.empty() ? fmt::format("HTTP {}", r.code) : r.error;
    if (signedPost) {
      Log("fx: http request failed");
      Log("fx:" + error);
      Log("fx: msg from server: " + r.body);
    } else {
      engine::Log::Error("fx: http request failed");
      engine::Log::Error("fx:" + error);
    }
    if (fail) fail(r.code, error);
  } else if (success) {
    success(r.body);
  }
}

engine::Routine FxBase::InternalHttpGet(std::string url, SuccessDelegate success, FailDelegate fail) {
  engine::HttpRequest request;
  request.method = "GET";
  request.url = std::move(url);
  request.timeoutSeconds = timeouts.getSeconds;
  engine::Routine exchange = Exchange(std::move(request), std::move(success), std::move(fail));
  co_await exchange;
}

engine::Routine FxBase::InternalHttpPost(std::string url, std::string jsonBody, std::string secret,
                                         SuccessDelegate success, FailDelegate fail) {
  engine::HttpRequest request;
  request.method = "POST";
  request.url = std::move(url);
  if (!secret.empty()) {
    std::string sign = MD5(jsonBody + secret);
    engine::Log::Info("sign is " + sign);
    request.headers["sign"] = sign;
  }
  request.headers["Content-Type"] = CONTENT_TYPE;
  request.headers["X-Forwarded-For"] = getIp().value_or(UNSPECIFIED_ADDRESS);
  request.body = std::move(jsonBody);
  request.timeoutSeconds = timeouts.postSeconds;
  engine::Routine exchange = Exchange(std::move(request), std::move(success), std::move(fail));
  co_await exchange;
}

std::string FxBase::MD5(const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int len = 0;
  EVP_Digest(text.data(), text.size(), digest, &len, EVP_md5(), nullptr);
  std::string hex;
  hex.reserve(len * 2);
  // Two lower-case digits per byte, so 10 becomes "0a" and the 16 bytes give 32 characters.
  for (unsigned int i = 0; i < len; ++i) hex += fmt::format("{:02x}", digest[i]);
  return hex;
}

std::optional<std::string> FxBase::getIp() {
  char host[256] = {};
  // One byte is held back so that the zeroed buffer stays terminated even if a long name is cut.
  if (gethostname(host, sizeof host - 1) != 0) return std::nullopt;
  addrinfo hints{};
  // Restricting the lookup to IPv4 is what makes the cast to sockaddr_in below valid. Only the
  // first address found is used.
  hints.ai_family = AF_INET;
  addrinfo* found = nullptr;
  if (getaddrinfo(host, nullptr, &hints, &found) != 0 || !found) return std::nullopt;
  char text[INET_ADDRSTRLEN] = {};
  auto* addr = reinterpret_cast<sockaddr_in*>(found->ai_addr);
  bool ok = inet_ntop(AF_INET, &addr->sin_addr, text, sizeof text) != nullptr;
  freeaddrinfo(found);
  if (!ok) return std::nullopt;
  engine::Log::Info(std::string("----ip is ") + text);
  return std::string(text);
}

void FxBase::SaveFile(const std::string& fileName, const std::string& data) {
  if (!engine::Files::WriteAtomic(engine::DataDir::File(fileName), data))
    LogException("save file to " + fileName + "catch exception", "the file could not be written");
}

// A missing file gives nothing silently; an unreadable one also gives nothing, but is logged in
// debug mode.
std::optional<std::string> FxBase::LoadFile(const std::string& fileName) {
  std::string path = engine::DataDir::File(fileName);
  if (!engine::Files::Exists(path)) return std::nullopt;
  auto text = engine::Files::Read(path);
  if (!text) LogException("read file with " + fileName + "catch exception", "the file could not be read");
  return text;
}

std::string FxBase::GetTimeZone() {
  // Division drops part hours towards zero: UTC+5:30 gives "+5", and UTC itself "+0".
  long hours = UtcOffsetAt(std::chrono::system_clock::to_time_t(engine::WallClock::Now())) / 3600;
  return fmt::format("{:+d}", hours);
}

int64_t FxBase::ToTimestamp(TimePoint time) {
  // The epoch read on the device's local clock, as the rule engine has always counted.
  auto sinceEpoch = std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
  // The offset is the one in force in 1970, not today's, so daylight saving changes do not shift
  // the count. With one hour east at that time, 10000 becomes 6400.
  return sinceEpoch - UtcOffsetAt(0);
}

FxBase::TimePoint FxBase::FromTimestamp(int64_t seconds) { return TimePoint(std::chrono::seconds(seconds)); }

// The "Than" names include equality and the short ones do not: 5 against 5 holds for "lessThan"
// but not for "less". An unknown name counts as not met.
bool FxBase::JudgeOp(double ori, const std::string& op, double value) {
  if (op == "lessThan") return ori <= value;
  if (op == "moreThan") return ori >= value;
  if (op == "less") return ori < value;
  if (op == "more") return ori > value;
  if (op == "equal") return ori == value;
  return false;
}

void FxBase::Log(const std::string& text) {
  if (debug) engine::Log::Info("fx:" + text);
}

void FxBase::LogException(const std::string& text, const std::string& failure) {
  if (!debug) return;
  Log(text);
  engine::Log::Info(failure);
}

}  // namespace fx
