#pragma once
// One gem exchange offer, tied by its index to an item of the engine's cash rule: the item's
// whole dollars for 500 gems a dollar. It can be redeemed as often as the gems last.
#include "economy/RedeemCell.h"
#include "economy/RedeemStatus.h"

namespace economy {

class PopupExchangeRedeemCell : public RedeemCell {
 public:
  int balance = 0;   // whole dollars
  int gemValue = 0;  // the gem price
  engine::Text* gemTxt = nullptr;

  void Start() override;
  void OnEnable() override;

  void CheckLogic(int indexCongratulation) override;
  const char* StatusName() const override { return RedeemStatusName(_status); }
  ExchangeRedeemStatus Status() const { return _status; }
  void Status(ExchangeRedeemStatus value);
  void UpdateCashReward();

  void OnRedeem();
  void OnVideo() { WatchVideo(); }
  void OnCongratulation();

 protected:
  persistence::OrderedIntMap& Watched() override;

 private:
  void ShowDollars();

  ExchangeRedeemStatus _status = ExchangeRedeemStatus::OK;
};

}  // namespace economy
