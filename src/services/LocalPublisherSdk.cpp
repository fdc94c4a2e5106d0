/*
 * Plays the publisher SDK's part on the desktop: it delivers attribution data, serves full-screen
 * adverts and a banner from templates, and answers invite-code requests. A full-screen kind goes
 * from loading to loaded in stock_, is spent by a show call, and is loaded again after it closes
 * or fails to open. card_ holds the one advert on screen, which keeps either kind from opening
 * over another. Delayed work and the card's callbacks hold this object weakly, so it must be owned
 * by a shared_ptr or none of them would run.
 */
#include "services/LocalPublisherSdk.h"

#include "engine/backend/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RandomId.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Device.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Canvas.h"
#include "services/AdvertCard.h"

namespace {
// Invite answers take a network round trip.
constexpr float kInviteAnswerSeconds = 0.2f;

const char* KindName(bool rewarded) { return rewarded ? "rewardedVideo" : "interstitial"; }

// Splits a result between its two callbacks: a value goes to onSuccess, a PublisherError to
// onFail. Either callback may be empty, and that outcome is then dropped.
template <class T>
void Answer(LocalInviteCodes::Result<T> result, const std::function<void(const T&)>& onSuccess,
            const PublisherSdk::InviteFailure& onFail) {
  if (auto* value = std::get_if<T>(&result)) {
    if (onSuccess) onSuccess(*value);
  } else if (onFail) {
    onFail(std::get<PublisherError>(result));
  }
}
}  // namespace

// Matches the whole text, case included. "none" is an ending of its own, while nullopt means the
// text was not recognised.
std::optional<AdvertEnding> ParseAdvertEnding(const std::string& text) {
  if (text == "complete") return AdvertEnding::Complete;
  if (text == "early") return AdvertEnding::Early;
  if (text == "error") return AdvertEnding::Error;
  if (text == "none") return AdvertEnding::None;
  return std::nullopt;
}

LocalPublisherSdk::LocalPublisherSdk(std::string mediaSource, LocalAdvertSettings adverts)
    : mediaSource_(std::move(mediaSource)), adverts_(adverts) {}

// The tween ignores the time scale, so loads, notices and invite answers still arrive while the
// game is paused.
void LocalPublisherSdk::Later(float seconds, std::function<void(LocalPublisherSdk&)> action) {
  // A weak hold: an SDK replaced before the delay is over does nothing more.
  std::weak_ptr<LocalPublisherSdk> self = weak_from_this();
  engine::Tweens::DelayedCall(seconds, [self, action = std::move(action)] {
    // The locked pointer also keeps the SDK alive until the action has returned.
    if (auto sdk = self.lock()) action(*sdk);
  }).SetIgnoreTimeScale();
}

void LocalPublisherSdk::Initialize(std::function<void()> onSuccess, std::function<void(const PublisherError&)>) {
  // Repeated initialisation schedules the attribution delivery once. The loads below need no such
  // flag, because Load ignores a kind that is loaded or on its way; the banner is first loaded by
  // ShowBanner.
  if (!deliveryScheduled_) {
    deliveryScheduled_ = true;
    Later(ATTRIBUTION_DELAY_SECONDS, [](LocalPublisherSdk& sdk) { sdk.Deliver(); });
  }
  Load(kInterstitial);
  Load(kRewarded);
  if (onSuccess) onSuccess();
}

PublisherStringMap LocalPublisherSdk::AttributionData() const {
  if (mediaSource_.empty()) return {{"af_status", "Organic"}};
  return {{"af_status", "Non-organic"}, {"media_source", mediaSource_}};
}

void LocalPublisherSdk::Deliver() {
  delivered_ = AttributionData();
  if (listener_) listener_(*delivered_);
}

void LocalPublisherSdk::SetAttributionListener(AttributionListener listener) {
  listener_ = std::move(listener);
  // Whichever comes second triggers the call: data already delivered reach a new listener at once,
  // inside this call, and otherwise Deliver hands them over when the delay ends.
  if (listener_ && delivered_) listener_(*delivered_);
}

std::string LocalPublisherSdk::GetRegion() { return engine::Device::Region(); }

std::string LocalPublisherSdk::GetPlayerId() {
  std::string id = engine::Prefs::GetString(PLAYER_ID_KEY);
  if (id.empty()) {
    id = engine::NewRandomId();
    engine::Prefs::SetString(PLAYER_ID_KEY, id);
    engine::Prefs::Save();  // the engine's user id must not change after a crash
  }
  return id;
}

void LocalPublisherSdk::LogCustomEvent(const std::string& name, const PublisherStringMap& params) {
  engine::Analytics::Event(name, params);
}

// ---- adverts ----

void LocalPublisherSdk::SetInterstitialListener(std::shared_ptr<InterstitialListener> listener) {
  interstitialListener_ = std::move(listener);
}

void LocalPublisherSdk::SetRewardedVideoListener(std::shared_ptr<RewardedVideoListener> listener) {
  rewardedListener_ = std::move(listener);
}

void LocalPublisherSdk::Load(Kind kind) {
  // Allows one pending load per kind, so repeated requests cannot pile up timers.
  if (stock_[kind].loaded || stock_[kind].loading) return;
  stock_[kind].loading = true;
  Later(adverts_.loadSeconds, [kind](LocalPublisherSdk& sdk) { sdk.LoadArrived(kind); });
}

void LocalPublisherSdk::LoadArrived(Kind kind) {
  // Cleared first, because Load returns early while this flag is set and the retry below would
  // never be scheduled. Each retry waits loadSeconds again, so by default the connection is tried
  // once a second.
  stock_[kind].loading = false;
  // Offline, or with nothing to serve, the SDK keeps trying as a phone's would.
  if (!engine::Network::IsReachable() || ending_ == AdvertEnding::None) return Load(kind);
  stock_[kind].loaded = true;
  if (kind == kBanner) PlaceBanner();
}

// Evaluated at the moment of asking: losing the connection or choosing None makes loaded stock
// unready without discarding it, so it counts again when the condition passes. An open card makes
// both kinds unready.
bool LocalPublisherSdk::Ready(Kind kind) const {
  return stock_[kind].loaded && engine::Network::IsReachable() && ending_ != AdvertEnding::None && !card_;
}

bool LocalPublisherSdk::IsInterstitialReady(const std::string&) { return Ready(kInterstitial); }
bool LocalPublisherSdk::IsRewardedVideoReady(const std::string&) { return Ready(kRewarded); }

AdRecord LocalPublisherSdk::Record(Kind kind, const std::string& placement) {
  return {"local", kind == kRewarded ? "pipmerge-house-rewarded" : "pipmerge-house-interstitial", placement};
}

void LocalPublisherSdk::PlaybackError(const std::string& placement, int code, std::string message) {
  engine::Log::Warning("rewarded video {} cannot play: {}", placement, message);
  // Reported on a later frame, as a phone's SDK does, never inside the caller's own show call.
  Later(0, [placement, code, message = std::move(message)](LocalPublisherSdk& sdk) {
    if (auto listener = sdk.rewardedListener_) listener->OnRewardedVideoPlaybackError(placement, code, message);
  });
}

void LocalPublisherSdk::ShowRewardedVideo(const std::string& placement) {
  // Ready would also fail for an open card or a lost connection, so these two are tested first to
  // report their own error codes.
  if (card_) return PlaybackError(placement, ERROR_ALREADY_SHOWING, "Another advert is on screen");
  if (!engine::Network::IsReachable()) return PlaybackError(placement, ERROR_NO_CONNECTION, "No internet connection");
  if (!Ready(kRewarded)) return PlaybackError(placement, ERROR_NOT_LOADED, "No video is loaded");
  // Spent before the attempt, so that the Load after a failure is not turned away by its own
  // guard. After a successful opening, Closed starts the next load.
  stock_[kRewarded].loaded = false;
  if (ending_ == AdvertEnding::Error || !Open(kRewarded, placement)) {
    PlaybackError(placement, ERROR_PLAYBACK, "The video could not be played");
    Load(kRewarded);
  }
}

void LocalPublisherSdk::ShowInterstitial(const std::string& placement) {
  if (!Ready(kInterstitial)) {
    engine::Log::Warning("no interstitial to show for {}", placement);
    return;
  }
  stock_[kInterstitial].loaded = false;
  if (ending_ == AdvertEnding::Error || !Open(kInterstitial, placement)) {
    // Unlike a rewarded video, a failed interstitial is only logged; its listener is not told.
    engine::Log::Warning("interstitial {} could not be shown", placement);
    Load(kInterstitial);
  }
}

bool LocalPublisherSdk::Open(Kind kind, const std::string& placement) {
  const bool rewarded = kind == kRewarded;
  engine::GameObject* root =
      engine::Prefabs::Instantiate(rewarded ? AdvertCard::REWARDED_TEMPLATE : AdvertCard::INTERSTITIAL_TEMPLATE);
  AdvertCard* card = root ? root->GetComponent<AdvertCard>() : nullptr;
  // A template that is missing or has no AdvertCard makes Open fail before any advert state is
  // set, so the caller can report the failure and load again.
  if (!card) {
    if (root) engine::GameObject::Destroy(root);
    return false;
  }
  root->DontDestroyOnLoad();  // an advert outlasts a scene change behind it
  if (auto* canvas = root->GetComponent<engine::Canvas>()) canvas->sortingOrder = AdvertCard::SORTING_ORDER;
  card_ = root->handle();
  cardKind_ = kind;
  cardPlacement_ = placement;

  AdvertCard::Showing showing;
  showing.rewarded = rewarded;
  showing.seconds = adverts_.advertSeconds;
  if (adverts_.closesItself) {
    const float end = rewarded ? adverts_.advertSeconds : AdvertCard::INTERSTITIAL_CLOSE_SECONDS;
    // With 5 s videos, Early closes at 2.5 s and counts as unwatched, while the other endings
    // close at 5 s, which already satisfies watchedToEnd. An interstitial closes at 2 s whichever
    // ending is chosen.
    showing.closesItselfAt = rewarded && ending_ == AdvertEnding::Early ? end / 2 : end;
  }
  std::weak_ptr<LocalPublisherSdk> self = weak_from_this();
  card->Begin(showing, {[self, kind, placement](bool watched) {
                          if (auto sdk = self.lock()) sdk->Closed(kind, placement, watched);
                        },
                        [self, kind, placement] {
                          if (auto sdk = self.lock()) sdk->Clicked(kind, placement);
                        }});
  engine::Engine::PostNotice(engine::AppNotice::FocusLost);
  engine::Log::Info("advert shown: {} {}", KindName(rewarded), placement);
  ++tally_[{KindName(rewarded), placement}].shown;
  // The start is told on a later frame, after the show call has returned. The listener is looked
  // up then, so one installed in between is the one that hears it.
  Later(0, [kind, placement](LocalPublisherSdk& sdk) {
    const AdRecord ad = Record(kind, placement);
    if (kind == kRewarded) {
      if (auto listener = sdk.rewardedListener_) listener->OnRewardedVideoStarted(placement, ad);
    } else if (auto listener = sdk.interstitialListener_) {
      listener->OnInterstitialShown(placement, ad);
    }
  });
  return true;
}

void LocalPublisherSdk::Closed(Kind kind, const std::string& placement, bool watched) {
  if (engine::GameObject* card = card_.get()) engine::GameObject::Destroy(card);
  // Emptied before the listeners are told, so a callback may open the other kind if it is loaded,
  // instead of being refused because an advert is on screen.
  card_.reset();
  engine::Engine::PostNotice(engine::AppNotice::FocusGained);
  engine::Log::Info("advert closed: {} {}{}", KindName(kind == kRewarded), placement, watched ? ", watched" : "");
  if (watched) ++tally_[{KindName(kind == kRewarded), placement}].completed;
  const AdRecord ad = Record(kind, placement);
  // Held for the calls: a listener may replace itself while it is told.
  if (kind == kRewarded) {
    // Completion comes before closing, so a listener knows of the reward by the time it hears the
    // video is closed. A video left early brings only the closed call.
    if (auto listener = rewardedListener_; listener && watched) listener->OnRewardedVideoCompleted(placement, ad);
    if (auto listener = rewardedListener_) listener->OnRewardedVideoClosed(placement, ad);
  } else if (auto listener = interstitialListener_) {
    listener->OnInterstitialDismissed(placement, ad);
  }
  Load(kind);
}

void LocalPublisherSdk::Clicked(Kind kind, const std::string& placement) {
  const AdRecord ad = Record(kind, placement);
  if (kind == kRewarded) {
    if (auto listener = rewardedListener_) listener->OnRewardedVideoClicked(placement, ad);
  } else if (auto listener = interstitialListener_) {
    listener->OnInterstitialClicked(placement, ad);
  }
}

std::optional<LocalPublisherSdk::OnScreen> LocalPublisherSdk::AdvertOnScreen() const {
  if (!card_) return std::nullopt;
  return OnScreen{KindName(cardKind_ == kRewarded), cardPlacement_};
}

// ---- banner ----

void LocalPublisherSdk::ShowBanner(BannerPosition position) {
  // Wish and position are stored before loading, so a call made while a load is pending only
  // updates them, and the arriving banner takes the latest position. A loaded banner stays loaded
  // after removal, so showing it again needs no new load.
  bannerWanted_ = true;
  bannerPosition_ = position;
  if (stock_[kBanner].loaded)
    PlaceBanner();
  else
    Load(kBanner);
}

void LocalPublisherSdk::RemoveBanner() {
  // Makes a load still under way place nothing when it arrives.
  bannerWanted_ = false;
  if (engine::GameObject* banner = banner_.get()) engine::GameObject::Destroy(banner);
  if (banner_) bannerSeconds_ += engine::Time::unscaledTime - bannerSince_;
  banner_.reset();
}

double LocalPublisherSdk::BannerSeconds() const {
  // Adds the banner now on screen to those gone: 12 s from earlier ones and 3 s of the current one
  // give 15.
  return bannerSeconds_ + (banner_ ? engine::Time::unscaledTime - bannerSince_ : 0);
}

void LocalPublisherSdk::PlaceBanner() {
  if (!bannerWanted_) return;
  // A banner already on screen keeps its object and its start time; only the position below is
  // applied again.
  if (!banner_) {
    engine::GameObject* root = engine::Prefabs::Instantiate(BANNER_TEMPLATE);
    if (!root) return;
    root->DontDestroyOnLoad();  // the game's screens come and go under it
    if (auto* canvas = root->GetComponent<engine::Canvas>()) canvas->sortingOrder = BANNER_SORTING_ORDER;
    banner_ = root->handle();
    bannerSince_ = engine::Time::unscaledTime;
  }
  // The template's strip sits at the bottom; the top position mirrors it.
  const float y = bannerPosition_ == BannerPosition::TopCenter ? 1.f : 0.f;
  for (auto& child : banner_->children()) {
    auto& t = child->transform();
    // Anchors and pivot share one value, so each child touches its edge from inside: 1 hangs it
    // from the top, 0 stands it on the bottom.
    t.anchorMin.y = t.anchorMax.y = t.pivot.y = y;
  }
}

// ---- invite codes ----

void LocalPublisherSdk::CreateInviteCode(std::function<void(const std::string&)> onSuccess, InviteFailure onFail) {
  // The code is requested when the delay ends, not when this is called, so the answer reflects the
  // state at that moment.
  Later(kInviteAnswerSeconds, [onSuccess, onFail](LocalPublisherSdk& sdk) { Answer(sdk.invites_.Create(), onSuccess, onFail); });
}

void LocalPublisherSdk::FetchInvitees(std::function<void(const std::vector<std::string>&)> onSuccess,
                                      InviteFailure onFail) {
  Later(kInviteAnswerSeconds, [onSuccess, onFail](LocalPublisherSdk& sdk) { Answer(sdk.invites_.Invitees(), onSuccess, onFail); });
}

void LocalPublisherSdk::UploadInviteCode(const std::string& code, std::function<void(const std::string&)> onSuccess,
                                         InviteFailure onFail) {
  // The code is captured by copy, since the caller's string may be gone when the answer is due.
  Later(kInviteAnswerSeconds, [code, onSuccess, onFail](LocalPublisherSdk& sdk) {
    Answer(sdk.invites_.Upload(code), onSuccess, onFail);
  });
}
