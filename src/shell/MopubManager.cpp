/*
 * Turns the game's ad requests into SDK calls and the SDK's callbacks into events for the owner.
 * Init has to run first, as it stores the owner and registers this object as listener. Callbacks
 * keep no state here: each looks the owner up through the handle and drops the event when there is
 * none.
 */
#include "shell/MopubManager.h"

#include "engine/core/Log.h"

namespace shell {

void MopubManager::Init(engine::Handle<AdBridgeEvents> manager) {
  adManager = std::move(manager);
  // shared_from_this needs an object already held by a shared_ptr, so Init cannot be called from a
  // constructor or on a stack instance.
  PublisherSdk::Instance().SetInterstitialListener(shared_from_this());
  PublisherSdk::Instance().SetRewardedVideoListener(shared_from_this());
}

bool MopubManager::ShowBanner() {
  PublisherSdk::Instance().ShowBanner(BannerPosition::BottomCenter);
  return true;
}

void MopubManager::HideBanner() { PublisherSdk::Instance().RemoveBanner(); }

bool MopubManager::IsInterstitialLoaded() { return PublisherSdk::Instance().IsInterstitialReady(interstitial_gameEntry); }

bool MopubManager::ShowInterstitial() {
  // Leaves before touching the listener, so a refused show does not displace one installed
  // elsewhere. True means that a show was asked for, not that an advert appeared.
  if (!IsInterstitialLoaded()) return false;
  PublisherSdk::Instance().SetInterstitialListener(shared_from_this());
  PublisherSdk::Instance().ShowInterstitial(interstitial_gameEntry);
  return true;
}

bool MopubManager::IsVideoAvailable() { return PublisherSdk::Instance().IsRewardedVideoReady(rewardedVideo_gameEntry); }

bool MopubManager::ShowVideo() {
  if (!IsVideoAvailable()) return false;
  PublisherSdk::Instance().SetRewardedVideoListener(shared_from_this());
  PublisherSdk::Instance().ShowRewardedVideo(rewardedVideo_gameEntry);
  return true;
}

void MopubManager::DebugLog(const std::string& s) const {
  // The owner decides whether messages are logged; those that are go out at error level, ordinary
  // events included.
  if (AdBridgeEvents* owner = adManager.get(); owner && owner->LogsBridgeMessages()) engine::Log::Error("{}{}", TAG, s);
}

void MopubManager::OnInterstitialShown(const std::string&, const AdRecord&) {
  DebugLog("ADMOB -- HandleInterstitialOpened event received");
  if (AdBridgeEvents* owner = adManager.get()) owner->Interstitial_Opened();
}

void MopubManager::OnInterstitialDismissed(const std::string&, const AdRecord&) {
  DebugLog("ADMOB -- HandleInterstitialClosed event received");
  if (AdBridgeEvents* owner = adManager.get()) owner->Interstitial_Closed();
}

void MopubManager::OnRewardedVideoStarted(const std::string&, const AdRecord&) {
  DebugLog("HandleVideoStarted event received");
  if (AdBridgeEvents* owner = adManager.get()) owner->Rewarded_Started();
}

void MopubManager::OnRewardedVideoPlaybackError(const std::string&, int, const std::string& message) {
  DebugLog("HandleVideoFailedToLoad event received with message: " + message);
  // A playback error reaches the owner as a failed load; the code is dropped and the message goes
  // no further than the log.
  if (AdBridgeEvents* owner = adManager.get()) owner->Rewarded_FailedToLoad();
}

void MopubManager::OnRewardedVideoClosed(const std::string&, const AdRecord&) {
  DebugLog("HandleVideoClosed event received");
  if (AdBridgeEvents* owner = adManager.get()) owner->Rewarded_Closed();
}

void MopubManager::OnRewardedVideoCompleted(const std::string&, const AdRecord&) {
  DebugLog("HandleVideoRewarded event received");
  // Completion and closing are forwarded as separate events in whatever order they arrive, so the
  // owner must not expect a close to imply a reward.
  if (AdBridgeEvents* owner = adManager.get()) owner->Rewarded_Rewarded();
}

}  // namespace shell
