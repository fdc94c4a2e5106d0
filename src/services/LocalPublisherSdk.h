#pragma once
// The publisher SDK of the desktop build. Initialisation always succeeds; the attribution data
// arrive shortly after the first initialisation, organic unless a media source was named; the
// player id is a random id made once and kept in the preferences; custom analytics events go
// to the engine's analytics sink.
//
// Its adverts promote Pipmerge itself. Each kind "loads" `loadSeconds` after initialisation and
// after each showing, only while the device reports a connection. A shown advert is an
// AdvertCard on the top layer; the game loses focus while it is open, as on a phone. Headless
// (`closesItself`), an advert nobody closes ends by itself as the chosen AdvertEnding says.
// The banner is a strip at the bottom (or top) centre above the game's screens.
#include <map>
#include <memory>
#include <optional>

#include "engine/core/Handle.h"
#include "services/LocalInviteCodes.h"
#include "services/PublisherSdk.h"

namespace engine {
class GameObject;
}

// How the adverts shown from now on end when nobody closes them: watched to the end and closed,
// closed before the end, a playback error, or nothing loaded at all.
enum class AdvertEnding { Complete, Early, Error, None };
std::optional<AdvertEnding> ParseAdvertEnding(const std::string& text);

struct LocalAdvertSettings {
  static constexpr float DEFAULT_ADVERT_SECONDS = 5;
  static constexpr float DEFAULT_LOAD_SECONDS = 1;
  float advertSeconds = DEFAULT_ADVERT_SECONDS;  // a rewarded video's length
  float loadSeconds = DEFAULT_LOAD_SECONDS;
  bool closesItself = false;  // headless: nobody is there to press close
};

class LocalPublisherSdk : public PublisherSdk, public std::enable_shared_from_this<LocalPublisherSdk> {
 public:
  static constexpr float ATTRIBUTION_DELAY_SECONDS = 0.5f;  // unscaled
  static constexpr const char* PLAYER_ID_KEY = "LOCAL_SDK_player_id";
  static constexpr const char* BANNER_TEMPLATE = "Prefabs/Adverts/Banner";
  // Above the screens and their floating texts, under the popup layers: a popup shows whole, its
  // dimmed backdrop over the banner as over the rest of the screen. Full-screen adverts and alert
  // dialogs lie above everything.
  static constexpr int BANNER_SORTING_ORDER = 95;
  // Playback error codes.
  static constexpr int ERROR_NOT_LOADED = 1;
  static constexpr int ERROR_NO_CONNECTION = 2;
  static constexpr int ERROR_ALREADY_SHOWING = 3;
  static constexpr int ERROR_PLAYBACK = 4;

  // Full-screen adverts of this run, by kind and placement: opened, and watched to their end.
  struct AdvertCount {
    int shown = 0;
    int completed = 0;
  };
  using AdvertTally = std::map<std::pair<std::string, std::string>, AdvertCount>;  // (kind, placement)

  struct OnScreen {
    std::string kind;  // "rewardedVideo" or "interstitial"
    std::string placement;
  };

  // An empty media source reports an organic install.
  explicit LocalPublisherSdk(std::string mediaSource = "", LocalAdvertSettings adverts = {});

  void Initialize(std::function<void()> onSuccess, std::function<void(const PublisherError&)> onFail) override;
  void SetAttributionListener(AttributionListener listener) override;
  std::string GetRegion() override;
  std::string GetPlayerId() override;
  void LogCustomEvent(const std::string& name, const PublisherStringMap& params) override;

  void SetInterstitialListener(std::shared_ptr<InterstitialListener> listener) override;
  void SetRewardedVideoListener(std::shared_ptr<RewardedVideoListener> listener) override;
  bool IsInterstitialReady(const std::string& placement) override;
  bool IsRewardedVideoReady(const std::string& placement) override;
  void ShowInterstitial(const std::string& placement) override;
  void ShowRewardedVideo(const std::string& placement) override;
  void ShowBanner(BannerPosition position) override;
  void RemoveBanner() override;

  void CreateInviteCode(std::function<void(const std::string&)> onSuccess, InviteFailure onFail) override;
  void FetchInvitees(std::function<void(const std::vector<std::string>&)> onSuccess, InviteFailure onFail) override;
  void UploadInviteCode(const std::string& code, std::function<void(const std::string&)> onSuccess,
                        InviteFailure onFail) override;

  // The data this installation reports.
  PublisherStringMap AttributionData() const;
  void SetAdvertEnding(AdvertEnding ending) { ending_ = ending; }
  AdvertEnding advertEnding() const { return ending_; }
  std::optional<OnScreen> AdvertOnScreen() const;
  const AdvertTally& Tally() const { return tally_; }
  // Seconds the banner has been on screen in this run.
  double BannerSeconds() const;
  engine::GameObject* Card() const { return card_.get(); }
  engine::GameObject* Banner() const { return banner_.get(); }

 private:
  enum Kind { kInterstitial, kRewarded, kBanner, kKinds };
  struct Stock {
    bool loaded = false;
    bool loading = false;
  };

  void Deliver();
  // Runs `action` on a later frame while this SDK is still the one installed.
  void Later(float seconds, std::function<void(LocalPublisherSdk&)> action);
  void Load(Kind kind);
  void LoadArrived(Kind kind);
  bool Ready(Kind kind) const;
  bool Open(Kind kind, const std::string& placement);
  void Closed(Kind kind, const std::string& placement, bool watched);
  void Clicked(Kind kind, const std::string& placement);
  void PlaybackError(const std::string& placement, int code, std::string message);
  void PlaceBanner();
  static AdRecord Record(Kind kind, const std::string& placement);

  std::string mediaSource_;
  LocalAdvertSettings adverts_;
  bool deliveryScheduled_ = false;
  std::optional<PublisherStringMap> delivered_;
  AttributionListener listener_;

  std::shared_ptr<InterstitialListener> interstitialListener_;
  std::shared_ptr<RewardedVideoListener> rewardedListener_;
  AdvertEnding ending_ = AdvertEnding::Complete;
  Stock stock_[kKinds];
  engine::Handle<engine::GameObject> card_;
  Kind cardKind_ = kRewarded;
  std::string cardPlacement_;
  AdvertTally tally_;
  bool bannerWanted_ = false;
  BannerPosition bannerPosition_ = BannerPosition::BottomCenter;
  engine::Handle<engine::GameObject> banner_;
  double bannerSince_ = 0;    // when the banner on screen came
  double bannerSeconds_ = 0;  // of the banners gone
  LocalInviteCodes invites_;
};
