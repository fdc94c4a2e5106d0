/*
 * Passes the game's advert requests to the bridge and turns the bridge's closing events into
 * one-shot callbacks. Awake has to build the bridge first, because the banner and video calls use
 * it unchecked. A show call stores the caller's callback; the matching closed event runs it after
 * a short delay, for a rewarded video only if the watched flag was set. Invite calls go straight
 * to the SDK.
 */
#include "shell/AdManager.h"

#include "engine/core/Log.h"
#include "engine/core/Tween.h"
#include "engine/platform/Device.h"
#include "engine/platform/NativeAlert.h"
#include "shell/FitReso.h"
#include "shell/MopubManager.h"

namespace shell {

namespace {
// The failure line of an invite operation, then the caller's own handler.
PublisherSdk::InviteFailure LoggedFailure(const char* operation, PublisherSdk::InviteFailure onFail) {
  // Only the pointer to the operation name is captured, so pass a string literal: the handler may
  // run after the caller has returned.
  return [operation, onFail = std::move(onFail)](const PublisherError& error) {
    engine::Log::Error("{} error: {}, message: {}", operation, error.clientCode, error.clientMessage);
    if (onFail) onFail(error);
  };
}
}  // namespace

void AdManager::Awake() {
  if (!RegisterSingleton()) return;
  _Mopub = std::make_shared<MopubManager>();
  _Mopub->Init(handleAs<AdManager>());
}

void AdManager::ShowBanner() {
  if (FitReso::IS_IPHONE_5S_BELOW) return;  // no room on a small screen
  _IsBannerReady = true;
  _Mopub->ShowBanner();
}

void AdManager::HideBanner() {
  _IsBannerReady = false;
  _Mopub->HideBanner();
}

void AdManager::Banner_Loaded() {
  // The flag means that a banner is wanted, not that one is loaded: a banner arriving after
  // HideBanner stays hidden.
  if (_IsBannerReady) ShowBanner();
}

bool AdManager::IsInterstitialReady() const { return _IsInterstitialReady && _Mopub->IsInterstitialLoaded(); }

void AdManager::ShowInterstitial(std::function<void()> onInterstitialAdClosed) {
  // A request made during the pause is dropped with its callback; it isn't queued for later.
  if (!_IsInterstitialReady) return;
  _Callback_Interstitial_Complete = std::move(onInterstitialAdClosed);
  _Mopub->ShowInterstitial();
}

bool AdManager::IsRewardedVideoAvailable() const { return _Mopub->IsVideoAvailable(); }

void AdManager::ShowVideo(std::function<void()> onWatchComplete) {
  if (_Mopub->IsVideoAvailable()) {
    StartInterstitialPause();
    _Callback_Rewarded_Complete = std::move(onWatchComplete);
    // Cleared for each showing, so a reward from an earlier video can't count for this one.
    _IsRewardWatchedFull = false;
    _Mopub->ShowVideo();
    return;
  }
  TellNoVideo();
}

void AdManager::TellNoVideo() {
  if (engine::Network::IsReachable())
    engine::NativeAlert::Show("NO VIDEOS", "There are no videos right now, please try later :(", "OK");
  else
    engine::NativeAlert::Show("MISSING INTERNET",
                              "To have Rewarded Video, Please make sure you have Internet Connection!", "OK");
}

void AdManager::StartInterstitialPause() {
  // Without the stop, an older wait would end the new pause early: with videos at 0 s and 20 s,
  // interstitials would return at 30 s instead of 50 s.
  StopCoroutine(_InterstitialCoroutineReady);
  _InterstitialCoroutineReady = StartCoroutine(InterstitialPause());
}

engine::Routine AdManager::InterstitialPause() {
  _IsInterstitialReady = false;
  co_await engine::WaitForSeconds{INTERSTITIAL_ADS_WAIT_TO_NEXT_SHOW_SECONDS};
  _IsInterstitialReady = true;
}

// Only records the reward. The delayed check in Rewarded_Closed reads it, so the callback waits
// for the close.
void AdManager::Rewarded_Rewarded() { _IsRewardWatchedFull = true; }

void AdManager::Rewarded_Closed() {
  // A handle is captured because the manager may be destroyed during the delay.
  engine::Handle<AdManager> self = handleAs<AdManager>();
  engine::Tweens::DelayedCall(CALLBACK_DELAY_SECONDS, [self] {
    AdManager* manager = self.get();
    if (!manager || !manager->_IsRewardWatchedFull || !manager->_Callback_Rewarded_Complete) return;
    // Cleared before it runs: the callback may well ask for the next video.
    auto callback = std::move(manager->_Callback_Rewarded_Complete);
    // A moved-from std::function has an unspecified value, so the explicit nullptr keeps the next
    // emptiness test reliable.
    manager->_Callback_Rewarded_Complete = nullptr;
    manager->_IsRewardWatchedFull = false;
    callback();
  }, gameObject());
}

void AdManager::Interstitial_Closed() {
  engine::Handle<AdManager> self = handleAs<AdManager>();
  engine::Tweens::DelayedCall(CALLBACK_DELAY_SECONDS, [self] {
    AdManager* manager = self.get();
    if (!manager || !manager->_Callback_Interstitial_Complete) return;
    // Taken out before it runs, so a callback that asks for another interstitial can store a new
    // one.
    auto callback = std::move(manager->_Callback_Interstitial_Complete);
    manager->_Callback_Interstitial_Complete = nullptr;
    callback();
  }, gameObject());
}

void AdManager::Invite_Create(std::function<void(const std::string&)> onSuccess, PublisherSdk::InviteFailure onFail) {
  PublisherSdk::Instance().CreateInviteCode(std::move(onSuccess), LoggedFailure("Invite_Create", std::move(onFail)));
}

void AdManager::Invite_Fetch(std::function<void(const std::vector<std::string>&)> onSuccess,
                             PublisherSdk::InviteFailure onFail) {
  PublisherSdk::Instance().FetchInvitees(std::move(onSuccess), LoggedFailure("Invite_Fetch", std::move(onFail)));
}

void AdManager::Invite_Upload(const std::string& inviteCode, std::function<void(const std::string&)> onSuccess,
                              PublisherSdk::InviteFailure onFail) {
  PublisherSdk::Instance().UploadInviteCode(inviteCode, std::move(onSuccess),
                                            LoggedFailure("Invite_Upload", std::move(onFail)));
}

}  // namespace shell
