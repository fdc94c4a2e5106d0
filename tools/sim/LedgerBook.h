#pragma once
// A simulated player's money over every launch of the game on its data directory, as the game
// recorded it: each launch's ledger (the driver state's `ledger`) read as it grows and kept when
// the launch ends. At the player's end the book reconciles its sums with the engine's own
// counters: the cents collected by source equal the balance's change plus the cents paid out,
// the gems earned less the gems spent equal the stored gem balance's change, the collections
// equal the engine's count, and the cash-outs are the accepted review ids.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "PlayerResult.h"

namespace sim {

class LedgerBook {
 public:
  // The cash-out offers' item names, offer by offer (a cash-out's item names its offer).
  // Until the rules have come, cash-outs name no offer yet.
  void SetOfferItems(std::vector<std::string> offerItems) { offerItems_ = std::move(offerItems); }
  bool KnowsOffers() const { return !offerItems_.empty(); }

  // The running launch's ledger as it stands now.
  void Read(const nlohmann::json& ledger);
  // The running launch ends (the game quits); the next Read is of a new launch.
  void EndLaunch();

  double Collected() const;
  double Balance() const { return Latest().value("balance", 0.0); }
  int CashOuts() const;
  // Whether offer `index` has been cashed out.
  bool CashedOut(int index) const;
  // Figures of money and adverts into `result`.
  void Fill(PlayerResult& result) const;
  // Empty when the sums agree with the counters, else what disagrees, with both numbers.
  std::string Reconcile() const;

 private:
  // Every launch's ledger, the running one last.
  template <class Visit>
  void ForEachLaunch(Visit visit) const {
    for (const auto& launch : ended_) visit(launch);
    if (!current_.is_null()) visit(current_);
  }
  int OfferOf(const std::string& item) const;
  const nlohmann::json& Latest() const;  // the running launch's ledger, else the last one's

  std::vector<std::string> offerItems_;
  std::vector<nlohmann::json> ended_;
  nlohmann::json current_;
};

}  // namespace sim
