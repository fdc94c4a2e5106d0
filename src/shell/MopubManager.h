#pragma once
// The ad manager's bridge to the publisher SDK: asks it for adverts of the game's placements and
// hears its interstitial and rewarded-video callbacks, which it logs and hands to the ad manager
// (through AdBridgeEvents: the manager owns the bridge).
#include <memory>
#include <string>

#include "engine/core/Handle.h"
#include "services/PublisherSdk.h"
#include "shell/AdBridgeEvents.h"

namespace shell {

class MopubManager : public InterstitialListener,
                     public RewardedVideoListener,
                     public std::enable_shared_from_this<MopubManager> {
 public:
  static constexpr const char* interstitial_gameEntry = "interstitial_gameEntry";
  static constexpr const char* rewardedVideo_gameEntry = "rewardedVideo_gameEntry";
  static constexpr const char* TAG = "[MopubManager] ";

  engine::Handle<AdBridgeEvents> adManager;

  // Remembers the owner and becomes the SDK's interstitial and rewarded-video listener.
  void Init(engine::Handle<AdBridgeEvents> manager);
  bool ShowBanner();
  void HideBanner();
  bool IsInterstitialLoaded();
  bool ShowInterstitial();
  bool IsVideoAvailable();
  // Becomes the rewarded-video listener again first: a screen may have installed its own since.
  bool ShowVideo();
  // Loading is the SDK's own business.
  void RequestVideo() {}
  void RequestInterstitial() {}
  void RequestBanner() {}
  void DebugLog(const std::string& s) const;

  void OnInterstitialShown(const std::string& placement, const AdRecord& ad) override;
  void OnInterstitialClicked(const std::string&, const AdRecord&) override {}
  void OnInterstitialDismissed(const std::string& placement, const AdRecord& ad) override;
  void OnRewardedVideoStarted(const std::string& placement, const AdRecord& ad) override;
  void OnRewardedVideoPlaybackError(const std::string& placement, int code, const std::string& message) override;
  void OnRewardedVideoClicked(const std::string&, const AdRecord&) override {}
  void OnRewardedVideoClosed(const std::string& placement, const AdRecord& ad) override;
  void OnRewardedVideoCompleted(const std::string& placement, const AdRecord& ad) override;
};

}  // namespace shell
