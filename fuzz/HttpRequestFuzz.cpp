// Arbitrary bytes as everything one connection sends the rule server, cut into pieces of a
// size the first byte picks, as the network would. The request reader must take them without a
// crash, hang or leak and never keep more than its limits; every request it reads whole is
// answered by the game's routes, every refusal is a client or server error, and each answer is
// one HTTP/1.1 message whose Content-Length is its body.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "server/HttpRequestReader.h"
#include "server/RuleConfig.h"
#include "server/RuleEndpoints.h"
#include "server/RuleRoutes.h"

namespace {

// The seed corpus signs its requests with this key.
constexpr const char* KEY = "fuzzsigningkey";

using fuzz::Require;

const rules::RuleConfig& Config() {
  static const rules::RuleConfig config = [] {
    std::string error;
    auto loaded = rules::RuleConfig::Load(std::string(PIPMERGE_SOURCE_DIR) + "/assets/rules/default.json", error);
    Require(loaded.has_value());
    return std::move(*loaded);
  }();
  return config;
}

rules::HttpLimits SmallLimits() {
  rules::HttpLimits limits;
  limits.maxHeaderBytes = 2048;
  limits.maxBodyBytes = 4096;
  limits.maxDrainBytes = 16384;
  return limits;
}

void CheckAnswer(const rules::HttpResponse& response, bool keepAlive) {
  Require(response.status >= 200 && response.status < 600);
  const std::string text = response.Serialize(keepAlive);
  const size_t end = text.find("\r\n\r\n");
  Require(text.rfind("HTTP/1.1 ", 0) == 0 && end != std::string::npos);
  Require(text.find("\r\nContent-Length: " + std::to_string(response.body.size()) + "\r\n") < end);
  Require(text.size() == end + 4 + response.body.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t piece = data[0] % 97 + 1;
  const std::string_view stream(reinterpret_cast<const char*>(data) + 1, size - 1);

  // A fresh store for every input, so accepted reviews do not pile up across runs.
  std::string error;
  auto store = rules::ReviewStore::Open(":memory:", error);
  Require(store != nullptr);
  rules::RuleEndpoints endpoints(Config(), std::move(store), KEY, [] { return int64_t{1700000000123}; });
  rules::RuleRoutes routes(endpoints);
  const rules::HttpLimits limits = SmallLimits();
  rules::HttpRequestReader reader(limits, "127.0.0.1");

  std::string unread;
  for (size_t at = 0; at < stream.size();) {
    const size_t take = std::min(piece, stream.size() - at);
    unread.append(stream.substr(at, take));
    at += take;
    for (;;) {
      size_t used = 0;
      const auto progress = reader.Feed(unread, used);
      Require(used <= unread.size());
      unread.erase(0, used);
      // What waits unread is at most a header still coming, never a growing body.
      Require(unread.size() <= limits.maxHeaderBytes + piece);
      if (progress == rules::HttpRequestReader::Progress::NeedMore) {
        reader.TakeContinue();
        break;
      }
      bool keepAlive = false;
      if (progress == rules::HttpRequestReader::Progress::Request) {
        keepAlive = reader.KeepAlive();
        const rules::HttpRequest request = reader.TakeRequest();
        Require(request.body.size() <= limits.maxBodyBytes);
        CheckAnswer(routes.Answer(request), keepAlive);
      } else {
        const auto& refusal = reader.Refused();
        Require(refusal.status >= 400 && refusal.status < 600 && !refusal.reason.empty());
        keepAlive = !refusal.close && reader.KeepAlive();
        CheckAnswer(rules::RuleRoutes::Refusal(refusal.status, refusal.reason), keepAlive);
      }
      if (!keepAlive) return 0;
      reader.Reset();
    }
  }
  return 0;
}
