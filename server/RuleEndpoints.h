#pragma once
// What the rule server answers to each of the game's three requests, apart from HTTP itself:
// the signature check, the body checks, the rule document, the review verdict and its record.
#include "server/ReviewStore.h"
#include "server/RuleConfig.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace rules {

struct Answer {
  int status = 200;
  std::string body;  // JSON
  std::string note;  // for the request's log line: the outcome, never a secret or an address
};

class RuleEndpoints {
 public:
  using Clock = std::function<int64_t()>;  // Unix time in milliseconds
  // A rule request's "timestamp" further than this from our clock is refused: a stale
  // request replayed, or a device whose clock cannot be trusted with daily limits.
  static constexpr int64_t MAX_CLOCK_SKEW_MS = 24LL * 60 * 60 * 1000;

  RuleEndpoints(RuleConfig config, std::unique_ptr<ReviewStore> store, std::string signingKey, Clock clock);

  // `sign` is the "sign" header, nothing when the request had none.
  Answer RuleGet(const std::string& body, const std::optional<std::string>& sign) const;
  // Waits until the review is durable.
  Answer Review(const std::string& body, const std::optional<std::string>& sign);
  Answer Timestamp() const;

  static Answer Error(int status, const std::string& message);

 private:
  // The body as a JSON object when it is signed with our key, else the refusal.
  std::optional<Answer> Screen(const std::string& body, const std::optional<std::string>& sign,
                               nlohmann::json& parsed) const;

  RuleConfig config;
  std::unique_ptr<ReviewStore> store;
  std::string signingKey;
  Clock clock;
};

}  // namespace rules
