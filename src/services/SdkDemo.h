#pragma once
// The publisher SDK's developer screen: one button per operation of the SDK and a log that
// shows each call and every callback as it arrives, so the SDK's contract can be watched at
// work by hand. The game itself never opens it.
#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class ScrollingLog;
class TextInput;
}  // namespace engine

class SdkDemo : public engine::Component {
 public:
  static constexpr const char* SCENE = "SdkDemo";
  static constexpr const char* INTERSTITIAL_PLACEMENT = "interstitial_gameEntry";
  static constexpr const char* REWARDED_PLACEMENT = "rewardedVideo_gameEntry";

  engine::ScrollingLog* log = nullptr;
  engine::TextInput* inviteInput = nullptr;  // the code OnUploadInvite sends

  void Start() override;  // becomes the SDK's advert listener

  void OnInitialize();
  void OnAttribution();
  void OnIdentity();  // region and player id
  void OnCustomEvent();
  void OnInterstitialReady();
  void OnShowInterstitial();
  void OnRewardedReady();
  void OnShowRewarded();
  void OnShowBanner();
  void OnRemoveBanner();
  void OnCreateInvite();
  void OnFetchInvitees();
  void OnUploadInvite();
  void OnClearLog();

  // One line in the log, stamped with the time since start.
  void Write(const std::string& line);

 private:
  class Listener;
  std::shared_ptr<Listener> listener_;
};
