#pragma once

namespace shell {

// What the SDK bridge (MopubManager) hands on to the ad manager: the advert moments it hears,
// and whether its messages go to the log. The ad manager owns the bridge and implements this,
// so the bridge never names the manager.
class AdBridgeEvents {
 public:
  virtual bool LogsBridgeMessages() const = 0;
  virtual void Interstitial_Opened() = 0;
  virtual void Interstitial_Closed() = 0;
  virtual void Rewarded_Started() = 0;
  virtual void Rewarded_FailedToLoad() = 0;
  virtual void Rewarded_Closed() = 0;
  virtual void Rewarded_Rewarded() = 0;

 protected:
  ~AdBridgeEvents() = default;
};

}  // namespace shell
