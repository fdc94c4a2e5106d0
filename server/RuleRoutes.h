#pragma once
// The game's three requests as HTTP routes over RuleEndpoints: which request goes to which
// endpoint and how its answer becomes an HTTP response. It does no I/O, so the server and the
// request fuzzer drive it alike.
#include "server/HttpMessage.h"
#include "server/RuleEndpoints.h"

namespace rules {

class RuleRoutes {
 public:
  static constexpr const char* RULE_PATH = "/v2/rule/get";
  static constexpr const char* REVIEW_PATH = "/v2/cash/review";
  static constexpr const char* TIME_PATH = "/timestamp";

  explicit RuleRoutes(RuleEndpoints& endpoints) : endpoints(endpoints) {}

  // May be called on several threads at once, as RuleEndpoints allows.
  HttpResponse Answer(const HttpRequest& request);
  // Reviews wait on the disk: the listener runs them off its network threads.
  static bool Blocking(const HttpRequest& request);
  // The same JSON refusal the endpoints give, for the listener's own refusals.
  static HttpResponse Refusal(int status, const std::string& reason);

 private:
  RuleEndpoints& endpoints;
};

}  // namespace rules
