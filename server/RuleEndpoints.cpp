/*
 * Turns a request's raw body and signature into an answer. Both signed requests pass Screen first.
 * A rule request then has its members and timestamp checked and gets the configuration's text; a
 * review is read, judged by the configuration and, when accepted, stored before it is answered.
 * Malformed or wrongly signed requests get an HTTP error status, while a review the rules turn
 * down is answered 200 with the verdict's code in the body.
 */
#include "server/RuleEndpoints.h"

#include "server/JsonShape.h"
#include "server/Signature.h"

#include <array>
#include <charconv>

namespace rules {

namespace {

constexpr std::array<Member, 9> RULE_REQUEST_MEMBERS{{
    {"puid", MemberKind::String},
    {"idfa", MemberKind::String},
    {"isVPN", MemberKind::String},
    {"timezone", MemberKind::String},
    {"channel", MemberKind::String},
    {"device_info", MemberKind::Object},
    {"package_info", MemberKind::Object},
    {"sdk_version", MemberKind::String},
    {"timestamp", MemberKind::String},
}};

// Null data leaves the "data" member out, while an empty object keeps it: code 400 with null gives
// {"state":{"code":400,"msg":"..."}}, and a refused review carries "data":{}.
std::string StateBody(int code, const std::string& message, const nlohmann::json& data) {
  nlohmann::json body{{"state", {{"code", code}, {"msg", message}}}};
  if (!data.is_null()) body["data"] = data;
  return body.dump();
}

}  // namespace

RuleEndpoints::RuleEndpoints(RuleConfig config, std::unique_ptr<ReviewStore> store, std::string signingKey, Clock clock)
    : config(std::move(config)), store(std::move(store)), signingKey(std::move(signingKey)), clock(std::move(clock)) {}

Answer RuleEndpoints::Error(int status, const std::string& message) {
  return {status, StateBody(status, message, nullptr), message};
}

std::optional<Answer> RuleEndpoints::Screen(const std::string& body, const std::optional<std::string>& sign,
                                            nlohmann::json& parsed) const {
  if (!sign) return Error(401, "unsigned");
  // The signature covers the exact bytes received, so it is checked on the raw body; JSON parsed
  // and written out again could differ in spacing or member order.
  if (!Signature::Matches(body, signingKey, *sign)) return Error(401, "wrong signature");
  // With exceptions off, bad JSON comes back as a discarded value instead of a throw.
  parsed = nlohmann::json::parse(body, nullptr, false);
  if (parsed.is_discarded()) return Error(400, "body is not JSON");
  if (!parsed.is_object()) return Error(400, "body is not a JSON object");
  return std::nullopt;
}

Answer RuleEndpoints::RuleGet(const std::string& body, const std::optional<std::string>& sign) const {
  nlohmann::json request;
  if (auto refusal = Screen(body, sign, request)) return *refusal;
  if (auto fault = JsonShape::FirstFault(request, RULE_REQUEST_MEMBERS)) return Error(400, *fault);
  const std::string stamp = request["timestamp"].get<std::string>();
  int64_t sent = 0;
  // from_chars stops at the first character that is no digit and still reports success, so
  // "123abc" would pass as 123 without the check on `end`. Empty text and numbers beyond 64 bits
  // come back as errors.
  const auto [end, parseError] = std::from_chars(stamp.data(), stamp.data() + stamp.size(), sent);
  if (parseError != std::errc() || end != stamp.data() + stamp.size()) return Error(400, "timestamp is not a number");
  const int64_t now = clock();
  if (sent < now - MAX_CLOCK_SKEW_MS || sent > now + MAX_CLOCK_SKEW_MS) {
    Answer refusal = Error(400, "timestamp too far from the server's clock");
    // The body is already built, so the offset reaches the note alone. It is negative for a device
    // running behind: two days late reads "off by -172800 s".
    refusal.note += " (off by " + std::to_string((sent - now) / 1000) + " s)";
    return refusal;
  }
  return {200, config.AnswerText(), "rules sent, version " + config.ConfigVersion()};
}

Answer RuleEndpoints::Review(const std::string& body, const std::optional<std::string>& sign) {
  nlohmann::json request;
  if (auto refusal = Screen(body, sign, request)) return *refusal;
  std::string fault;
  const auto review = CashReview::FromBody(request, fault);
  if (!review) return Error(400, fault);
  const ReviewVerdict verdict = config.Judge(*review);
  // Cuts the name for the note only; the store receives the whole review.
  const std::string item = review->itemName.size() <= 32 ? review->itemName : review->itemName.substr(0, 32);
  if (!verdict.Accepted()) {
    return {200, StateBody(verdict.code, verdict.message, nlohmann::json::object()),
            "review refused " + std::to_string(verdict.code) + " (" + verdict.message + ") item " + item};
  }
  const ReviewOutcome outcome = store->Add(*review, body, clock());
  // The store's error text goes into the note, and the caller learns only that nothing was stored.
  if (!outcome.id) return {500, StateBody(500, "review not stored", nullptr), "review not stored: " + outcome.error};
  // A replay gets the answer the first send got, so a retry after a lost answer is safe.
  return {200, StateBody(0, "ok", {{"review_id", *outcome.id}}),
          (outcome.replay ? "review replayed " : "review accepted ") + *outcome.id + " item " + item};
}

Answer RuleEndpoints::Timestamp() const {
  return {200, nlohmann::json{{"timestamp", clock()}}.dump(), ""};
}

}  // namespace rules
