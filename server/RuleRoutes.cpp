/*
 * Matches a request's method and exact path to an endpoint call and wraps the result as a JSON
 * HTTP response. Both POST routes go through one helper, which turns away multipart bodies and
 * picks out the "sign" header before the endpoint sees anything. A request that fits no route gets
 * a 404 built the same way as the other answers.
 */
#include "server/RuleRoutes.h"

#include <boost/beast/core/string.hpp>

#include <optional>

namespace rules {

namespace {

constexpr const char* JSON_TYPE = "application/json;charset=utf-8";

HttpResponse FromAnswer(Answer answer) {
  HttpResponse response;
  response.status = answer.status;
  response.contentType = JSON_TYPE;
  response.body = std::move(answer.body);
  response.note = std::move(answer.note);
  return response;
}

bool IsMultipart(const HttpRequest& request) {
  static constexpr std::string_view MULTIPART = "multipart/form-data";
  const std::string* type = request.Header("Content-Type");
  // Only the start is compared, ignoring case, since parameters may follow: "Multipart/Form-Data;
  // boundary=x" matches. A request without the header does not count as multipart.
  return type && type->size() >= MULTIPART.size() && boost::beast::iequals(type->substr(0, MULTIPART.size()), MULTIPART);
}

template <class Endpoint>
HttpResponse Signed(const HttpRequest& request, Endpoint endpoint) {
  if (IsMultipart(request)) return RuleRoutes::Refusal(415, "multipart body");
  // An absent header stays nullopt while an empty one becomes an empty string, so the endpoint can
  // tell them apart.
  std::optional<std::string> sign;
  if (const std::string* header = request.Header("sign")) sign = *header;
  return FromAnswer(endpoint(request.body, sign));
}

}  // namespace

HttpResponse RuleRoutes::Answer(const HttpRequest& request) {
  if (request.method == "POST" && request.path == RULE_PATH) {
    return Signed(request, [this](const auto& body, const auto& sign) { return endpoints.RuleGet(body, sign); });
  }
  if (request.method == "POST" && request.path == REVIEW_PATH) {
    return Signed(request, [this](const auto& body, const auto& sign) { return endpoints.Review(body, sign); });
  }
  if ((request.method == "GET" || request.method == "HEAD") && request.path == TIME_PATH) {
    return FromAnswer(endpoints.Timestamp());
  }
  return Refusal(404, "no such endpoint");
}

bool RuleRoutes::Blocking(const HttpRequest& request) { return request.path == REVIEW_PATH; }

HttpResponse RuleRoutes::Refusal(int status, const std::string& reason) {
  return FromAnswer(RuleEndpoints::Error(status, reason));
}

}  // namespace rules
