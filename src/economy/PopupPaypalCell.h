#pragma once
// One cash-out offer of the cash-out popup, tied by its index to an item of the engine's cash
// rule. Redeemed to a PayPal address after a server review, it then asks for the item's
// "ad_times" rewarded videos while the 72-hour processing countdown runs, and ends in its
// congratulation state for good.
#include "economy/RedeemCell.h"
#include "economy/RedeemStatus.h"
#include "engine/ui/Button.h"

namespace economy {

class PopupPaypalCell : public RedeemCell {
 public:
  static std::string ItemKey(int index) { return "VLX_Paypal_item" + std::to_string(index); }
  static std::string VideoKey(int index) { return "VLX_Paypal_item_video" + std::to_string(index); }

  float balance = 0;                      // the amount shown: dollars until the item is known, then its cents
  engine::Button* redeembtnStatus = nullptr;
  int clicked = 0;                        // "VLX_Paypal_item" + index, as last read
  float actualValue = 0;                  // the item's whole dollars

  void Awake() override;
  void OnEnable() override;

  void CheckLogic(int indexCongratulation) override;
  const char* StatusName() const override { return RedeemStatusName(_status); }
  PaypalRedeemStatus Status() const { return _status; }
  void Status(PaypalRedeemStatus value);
  void UpdateCashReward();

  void OnRedeem();
  void OnVideo();
  void OnCongratulation();

 protected:
  persistence::OrderedIntMap& Watched() override;

 private:
  bool _initFirstTime = false;
  PaypalRedeemStatus _status = PaypalRedeemStatus::OK;
};

}  // namespace economy
