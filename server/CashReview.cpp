/*
 * Checks the JSON body of a cash-out and copies it into a CashReview, then derives the key by
 * which a repeated send is recognised. FromBody runs the whole body past MEMBERS before it reads
 * anything, and its later reads rely on that check having passed.
 */
#include "server/CashReview.h"

#include "server/JsonShape.h"
#include "server/Signature.h"

#include <array>

namespace rules {

namespace {

// A dotted path reaches into a nested object. The two amounts have to stay listed as Integer:
// FromBody dereferences them without a test of its own. Only config_version may be null.
constexpr std::array<Member, 15> MEMBERS{{
    {"game_id", MemberKind::String},
    {"pn", MemberKind::String},
    {"puid", MemberKind::String},
    {"idfa", MemberKind::String},
    {"currency", MemberKind::String},
    {"system", MemberKind::String},
    {"cash_info", MemberKind::Object},
    {"cash_info.amount", MemberKind::Integer},
    {"cash_info.paypal_account", MemberKind::String},
    {"cash_info.email", MemberKind::String},
    {"cash_info.item_name", MemberKind::String},
    {"cash_info.item_value", MemberKind::Integer},
    {"condition_info", MemberKind::Object},
    {"condition_info.config_version", MemberKind::StringOrNull},
    {"condition_info.achievement", MemberKind::Object},
}};

// Answers "" for a value that is not a string, which is how a null config_version ends up as "".
std::string Text(const nlohmann::json& body, std::string_view path) {
  const nlohmann::json& value = JsonShape::At(body, path);
  return value.is_string() ? value.get<std::string>() : std::string();
}

}  // namespace

std::optional<CashReview> CashReview::FromBody(const nlohmann::json& body, std::string& fault) {
  if (auto problem = JsonShape::FirstFault(body, MEMBERS)) {
    fault = *problem;
    return std::nullopt;
  }
  CashReview review;
  review.gameId = Text(body, "game_id");
  review.pn = Text(body, "pn");
  review.puid = Text(body, "puid");
  review.idfa = Text(body, "idfa");
  review.currency = Text(body, "currency");
  review.system = Text(body, "system");
  review.amount = *JsonShape::Integer(JsonShape::At(body, "cash_info.amount"));
  review.paypalAccount = Text(body, "cash_info.paypal_account");
  review.email = Text(body, "cash_info.email");
  review.itemName = Text(body, "cash_info.item_name");
  review.itemValue = *JsonShape::Integer(JsonShape::At(body, "cash_info.item_value"));
  review.configVersion = Text(body, "condition_info.config_version");
  // nlohmann::json keeps object members sorted, so the same counters always print alike.
  review.achievement = nlohmann::json(JsonShape::At(body, "condition_info.achievement")).dump();
  return review;
}

// The parts are hashed as a JSON array, so their quotes and commas keep neighbours apart: "ab","c"
// and "a","bc" give different keys. Changing the order or the set of parts changes the key of the
// same cash-out.
std::string CashReview::ReplayKey() const {
  const nlohmann::json parts{gameId, puid, currency, itemName, itemValue, amount, achievement};
  return Signature::Sha256Hex(parts.dump());
}

}  // namespace rules
