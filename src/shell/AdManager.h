#pragma once
// The game's one entry point for adverts: the banner of the home and play screens, interstitials
// (paused for 30 s after each rewarded video) and rewarded videos with a completion callback.
// It talks to the publisher SDK through its bridge, MopubManager, which hears the SDK's advert
// callbacks. Callbacks run 0.1 s after the advert closes, so the game's screen is back first.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "services/PublisherSdk.h"
#include "shell/AdBridgeEvents.h"
#include "shell/Singleton.h"

namespace shell {

class MopubManager;

class AdManager : public Singleton<AdManager>, public AdBridgeEvents {
 public:
  static constexpr float INTERSTITIAL_ADS_WAIT_TO_NEXT_SHOW_SECONDS = 30.0f;
  static constexpr float CALLBACK_DELAY_SECONDS = 0.1f;

  bool DebugLog = false;  // the bridge writes its messages to the error log
  std::shared_ptr<MopubManager> _Mopub;
  std::function<void()> _Callback_Interstitial_Complete;
  std::function<void()> _Callback_Rewarded_Complete;
  bool _IsRewardWatchedFull = false;
  bool _IsInterstitialReady = true;
  bool _IsBannerReady = true;
  engine::RoutineHandle _InterstitialCoroutineReady;

  AdManager() { IsPersistence = true; }
  void Awake() override;

  void ShowBanner();
  void HideBanner();
  void Banner_Loaded();
  void Banner_FailedToLoad() {}
  void Banner_Opened() {}
  void Banner_Closed() {}
  void Banner_LeftApplication() {}

  bool IsInterstitialReady() const;
  void ShowInterstitial(std::function<void()> onInterstitialAdClosed);
  bool IsRewardedVideoAvailable() const;
  // Shows a rewarded video; `onWatchComplete` runs once it has been watched to the end and
  // closed. Without a video the player is told why and the callback is dropped.
  void ShowVideo(std::function<void()> onWatchComplete);
  // Tells the player that no rewarded video can play now ("NO VIDEOS", or "MISSING INTERNET"
  // while offline).
  static void TellNoVideo();

  // Called by the bridge.
  bool LogsBridgeMessages() const override { return DebugLog; }
  void Interstitial_Opened() override {}
  void Interstitial_Closed() override;
  void Interstitial_Loaded() {}
  void Interstitial_FailedToLoad() {}
  void Interstitial_LeftApplication() {}
  void Rewarded_Started() override {}
  void Rewarded_FailedToLoad() override {}
  void Rewarded_Closed() override;
  void Rewarded_Rewarded() override;
  void Rewarded_Loaded() {}
  void Rewarded_Opened() {}
  void Rewarded_LeftApplication() {}

  // Forwarded to the SDK's invite codes; a failure is logged before `onFail` hears it.
  void Invite_Create(std::function<void(const std::string& code)> onSuccess, PublisherSdk::InviteFailure onFail);
  void Invite_Fetch(std::function<void(const std::vector<std::string>& invitees)> onSuccess,
                    PublisherSdk::InviteFailure onFail);
  void Invite_Upload(const std::string& inviteCode, std::function<void(const std::string& gameAccountId)> onSuccess,
                     PublisherSdk::InviteFailure onFail);

 private:
  void StartInterstitialPause();
  engine::Routine InterstitialPause();
};

}  // namespace shell
