#pragma once
// The simulated player's visits to the cash screens: from a finished game through the pause
// popup's HOME to the home screen's gem and cash buttons, exchanging gems for cash (the dearest
// exchange offer the gems buy), redeeming a cash-out offer to a PayPal address once the balance
// reaches it, and watching the activation videos of offers that wait for them, each with the
// profile's chances; then back to the kept game through CONTINUE. Only when one of these can be
// done.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Bot.h"
#include "PlayerResult.h"
#include "Profile.h"

namespace sim {

class Cashier {
 public:
  using Command = std::function<nlohmann::json(const std::string&)>;  // a driver line, its answer
  using Wait = std::function<void(double seconds)>;

  Cashier(const Profile& profile, Bot& bot, PlayerResult& result, Command command, Wait wait)
      : profile_(profile), bot_(bot), result_(result), command_(std::move(command)), wait_(std::move(wait)) {}

  // One visit when there is something to do, while the play screen shows nothing else.
  void Visit();

 private:
  bool SomethingToDo();
  int CheapestExchange();  // the gems the cheapest exchange offer costs; 0 before the rules came
  bool CanExchange();      // whether the gems buy an exchange offer
  void Exchange();
  void CashOut();
  // The offer's control named by its item ("redeem", "video", "claim"); whether it was pressed.
  bool Offer(const std::string& popup, const std::string& item, const std::string& control);
  bool Redeem(const std::string& item);
  void Activate(const std::string& item);
  bool AdvertShown();
  bool Shown(const std::string& popup);
  bool Press(const std::string& handler) { return command_("press " + handler).value("ok", false); }
  double Cash();
  size_t CashOuts();  // the game's ledger: cash-outs accepted in this launch

  const Profile& profile_;
  Bot& bot_;
  PlayerResult& result_;
  Command command_;
  Wait wait_;
  std::vector<bool> redeemed_;     // per offer: accepted by the server
  std::vector<bool> activating_;   // per offer: waiting for its activation videos
  std::vector<bool> claimed_;      // per offer: its Done pressed once it was done
};

}  // namespace sim
