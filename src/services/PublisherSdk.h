#pragma once
// What the game needs of the advertising and publishing SDK: initialisation, the
// install-attribution data, the region and player id, custom analytics events, interstitials,
// rewarded videos and the banner by placement, and invite codes. The SDK is one shared object of
// the app; every callback arrives on the main thread. A desktop build runs on LocalPublisherSdk;
// a phone build installs its own.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using PublisherStringMap = std::map<std::string, std::string>;

// What the SDK reports when an operation fails.
struct PublisherError {
  std::string domain;
  int domainCode = 0;
  std::string domainMessage;
  int clientCode = 0;
  std::string clientMessage;
  std::string exception;

  std::string ToString() const;  // the record's text form
};

// Which advert a callback is about.
struct AdRecord {
  std::string networkType;
  std::string adUnitId;
  std::string placementId;
};

// Rewarded-video outcomes. For one showing, completed comes before closed; a video closed
// before its end gets no completed; a showing that cannot play gets a playback error instead
// of the rest.
class RewardedVideoListener {
 public:
  virtual ~RewardedVideoListener() = default;
  virtual void OnRewardedVideoStarted(const std::string& placement, const AdRecord& ad) = 0;
  virtual void OnRewardedVideoPlaybackError(const std::string& placement, int code, const std::string& message) = 0;
  virtual void OnRewardedVideoClicked(const std::string& placement, const AdRecord& ad) = 0;
  virtual void OnRewardedVideoClosed(const std::string& placement, const AdRecord& ad) = 0;
  virtual void OnRewardedVideoCompleted(const std::string& placement, const AdRecord& ad) = 0;
};

class InterstitialListener {
 public:
  virtual ~InterstitialListener() = default;
  virtual void OnInterstitialShown(const std::string& placement, const AdRecord& ad) = 0;
  virtual void OnInterstitialClicked(const std::string& placement, const AdRecord& ad) = 0;
  virtual void OnInterstitialDismissed(const std::string& placement, const AdRecord& ad) = 0;
};

enum class BannerPosition { BottomCenter, TopCenter };

class PublisherSdk {
 public:
  // Reference pixels a standard bottom banner (50 dp on a phone) takes; screens keep it free.
  static constexpr float BANNER_HEIGHT = 150;

  using AttributionListener = std::function<void(const PublisherStringMap& data)>;

  virtual ~PublisherSdk() = default;

  // May be called more than once; the outcome arrives through one of the two callbacks.
  virtual void Initialize(std::function<void()> onSuccess, std::function<void(const PublisherError&)> onFail) = 0;
  // Called at once when the data are already there, else when they arrive. One listener at a
  // time: setting one replaces the previous.
  virtual void SetAttributionListener(AttributionListener listener) = 0;
  virtual std::string GetRegion() = 0;    // two-letter region code
  virtual std::string GetPlayerId() = 0;  // the same for every run on this installation
  virtual void LogCustomEvent(const std::string& name, const PublisherStringMap& params) = 0;

  // One listener of each kind at a time: setting one replaces the previous (nullptr: none).
  virtual void SetInterstitialListener(std::shared_ptr<InterstitialListener> listener) = 0;
  virtual void SetRewardedVideoListener(std::shared_ptr<RewardedVideoListener> listener) = 0;
  // True when an advert is loaded for that placement.
  virtual bool IsInterstitialReady(const std::string& placement) = 0;
  virtual bool IsRewardedVideoReady(const std::string& placement) = 0;
  // Outcomes come only through the listeners.
  virtual void ShowInterstitial(const std::string& placement) = 0;
  virtual void ShowRewardedVideo(const std::string& placement) = 0;
  virtual void ShowBanner(BannerPosition position) = 0;
  virtual void RemoveBanner() = 0;

  using InviteFailure = std::function<void(const PublisherError&)>;
  virtual void CreateInviteCode(std::function<void(const std::string& code)> onSuccess, InviteFailure onFail) = 0;
  virtual void FetchInvitees(std::function<void(const std::vector<std::string>& invitees)> onSuccess,
                             InviteFailure onFail) = 0;
  // Success hands over the game account id the code belongs to.
  virtual void UploadInviteCode(const std::string& code, std::function<void(const std::string& gameAccountId)> onSuccess,
                                InviteFailure onFail) = 0;

  // The installed SDK; a local one (organic attribution) when none was installed.
  static PublisherSdk& Instance();
  // Replaces the shared SDK (nullptr: the next Instance() makes a fresh local one).
  static void Install(std::shared_ptr<PublisherSdk> sdk);
};
