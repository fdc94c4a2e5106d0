#pragma once
// A cash-out review as the game sends it, and the server's verdict on it.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace rules {

struct CashReview {
  std::string gameId;
  std::string pn;
  std::string puid;
  std::string idfa;
  std::string currency;
  std::string system;
  int64_t amount = 0;  // the player's balance in cents, as the game reports it
  std::string paypalAccount;
  std::string email;
  std::string itemName;
  int64_t itemValue = 0;  // cents
  std::string configVersion;  // "" when the game sent null
  std::string achievement;    // the counters the game sent, as JSON with its names sorted

  // The review in `body`, or nothing with `fault` naming the first missing or mistyped member.
  static std::optional<CashReview> FromBody(const nlohmann::json& body, std::string& fault);

  // Equal for two sends of the same cash-out (a retry after a lost answer, or a replay): the
  // player, the item, its value, the reported balance and the player's counters. A later
  // cash-out of the same item from the same balance differs in its counters (each cash
  // collection moves them), so it is not mistaken for a replay. The address is left out: a
  // replay that changes only where the money goes is still the same cash-out.
  std::string ReplayKey() const;
};

struct ReviewVerdict {
  static constexpr int ACCEPTED = 0;
  static constexpr int UNKNOWN_CURRENCY = 1001;  // the same meaning as in a rule answer
  static constexpr int UNKNOWN_ITEM = 2001;
  static constexpr int WRONG_VALUE = 2002;
  static constexpr int BALANCE_TOO_LOW = 2003;
  static constexpr int NO_ADDRESS = 2004;

  int code = ACCEPTED;
  std::string message;

  bool Accepted() const { return code == ACCEPTED; }
};

}  // namespace rules
