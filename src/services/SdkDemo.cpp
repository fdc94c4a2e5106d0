/*
 * Calls SDK operations from button handlers and writes requests and answers into one log. Start
 * registers a single Listener object for both kinds of advert, while answers to other requests
 * return through small closures, mostly built by Into. Listener and closures hold a handle to the
 * demo and look it up at each callback, so an answer that comes after the demo is gone is dropped.
 * Answers are marked with an indented "<-" to set them apart from requests.
 */
#include "services/SdkDemo.h"

#include <fmt/format.h>

#include "engine/core/Time.h"
#include "engine/ui/ScrollingLog.h"
#include "engine/ui/TextInput.h"
#include "services/PublisherSdk.h"

// Both advert listeners, writing each callback into the demo's log while the demo lives.
class SdkDemo::Listener : public RewardedVideoListener, public InterstitialListener {
 public:
  explicit Listener(engine::Handle<SdkDemo> demo) : demo_(std::move(demo)) {}

  void OnRewardedVideoStarted(const std::string& p, const AdRecord& ad) override { Heard("rewarded started", p, ad); }
  // This callback brings no AdRecord, so it formats its own line with the message first and the
  // code in parentheses.
  void OnRewardedVideoPlaybackError(const std::string& p, int code, const std::string& message) override {
    Write(fmt::format("  <- rewarded playback error {}: {} ({})", p, message, code));
  }
  void OnRewardedVideoClicked(const std::string& p, const AdRecord& ad) override { Heard("rewarded clicked", p, ad); }
  void OnRewardedVideoClosed(const std::string& p, const AdRecord& ad) override { Heard("rewarded closed", p, ad); }
  void OnRewardedVideoCompleted(const std::string& p, const AdRecord& ad) override { Heard("rewarded completed", p, ad); }
  void OnInterstitialShown(const std::string& p, const AdRecord& ad) override { Heard("interstitial shown", p, ad); }
  void OnInterstitialClicked(const std::string& p, const AdRecord& ad) override { Heard("interstitial clicked", p, ad); }
  void OnInterstitialDismissed(const std::string& p, const AdRecord& ad) override {
    Heard("interstitial dismissed", p, ad);
  }

 private:
  // Shared line format: "rewarded closed" for placement p on network n becomes "  <- rewarded
  // closed p (n)". The ad unit and placement ids of the record are not shown.
  void Heard(const char* what, const std::string& placement, const AdRecord& ad) {
    Write(fmt::format("  <- {} {} ({})", what, placement, ad.networkType));
  }
  void Write(const std::string& line) {
    if (SdkDemo* demo = demo_.get()) demo->Write(line);
  }
  // A handle and not a pointer, because the SDK shares ownership of the listener and can keep it
  // longer than the demo exists.
  engine::Handle<SdkDemo> demo_;
};

namespace {
// A callback that writes into the demo's log while the demo lives.
template <class... A>
auto Into(engine::Handle<SdkDemo> demo, std::function<std::string(const A&...)> text) {
  // Handle and text function are copied into the closure, so it stays usable after the button
  // handler returns. Callers name A explicitly, as in Into<PublisherError>(demo, {Failure}),
  // because a braced argument gives the compiler nothing to deduce it from.
  return [demo, text](const A&... a) {
    if (SdkDemo* d = demo.get()) d->Write("  <- " + text(a...));
  };
}

// Uses the client fields only: message "timeout" with code 7 gives "failed: timeout (7)". Domain
// and exception details are left out.
std::string Failure(const PublisherError& e) {
  return "failed: " + e.clientMessage + " (" + std::to_string(e.clientCode) + ")";
}
}  // namespace

void SdkDemo::Start() {
  // One object serves both registrations below, and each replaces the listener of its kind that
  // was set before.
  listener_ = std::make_shared<Listener>(handleAs<SdkDemo>());
  PublisherSdk::Instance().SetRewardedVideoListener(listener_);
  PublisherSdk::Instance().SetInterstitialListener(listener_);
  Write("listening to rewarded videos and interstitials");
}

void SdkDemo::Write(const std::string& line) {
  // Unscaled time does not follow the game's time scale. The stamp is padded to seven characters
  // with two decimals, so 12.5 is written as "  12.50". Without a log the line is dropped.
  if (log) log->Add(fmt::format("{:7.2f}  {}", engine::Time::unscaledTime, line));
}

void SdkDemo::OnInitialize() {
  Write("initialise");
  auto demo = handleAs<SdkDemo>();
  // Success carries no data, so a plain closure does the job; only the failure needs a text.
  PublisherSdk::Instance().Initialize([demo] { if (SdkDemo* d = demo.get()) d->Write("  <- initialised"); },
                                      Into<PublisherError>(demo, {Failure}));
}

void SdkDemo::OnAttribution() {
  // Written before the call because the listener may run at once when the data are already there,
  // and its line must come second.
  Write("attribution listener");
  PublisherSdk::Instance().SetAttributionListener(Into<PublisherStringMap>(handleAs<SdkDemo>(), {[](const PublisherStringMap& data) {
    // The map is ordered by key, so b=2 and a=1 are written as "attribution: a=1 b=2".
    std::string text = "attribution:";
    for (const auto& [key, value] : data) text += " " + key + "=" + value;
    return text;
  }}));
}

void SdkDemo::OnIdentity() {
  Write("region: " + PublisherSdk::Instance().GetRegion() + ", player id: " + PublisherSdk::Instance().GetPlayerId());
}

void SdkDemo::OnCustomEvent() {
  // Has no callback, so the line below records only that the event was handed over.
  PublisherSdk::Instance().LogCustomEvent("sdk_demo", {{"button", "custom event"}});
  Write("custom event sdk_demo {button: custom event}");
}

void SdkDemo::OnInterstitialReady() {
  Write(fmt::format("interstitial ready: {}", PublisherSdk::Instance().IsInterstitialReady(INTERSTITIAL_PLACEMENT)));
}

void SdkDemo::OnShowInterstitial() {
  // The std::string is needed since two character pointers cannot be added. What becomes of the
  // showing is logged by the Listener.
  Write(std::string("show interstitial ") + INTERSTITIAL_PLACEMENT);
  PublisherSdk::Instance().ShowInterstitial(INTERSTITIAL_PLACEMENT);
}

void SdkDemo::OnRewardedReady() {
  Write(fmt::format("rewarded video ready: {}", PublisherSdk::Instance().IsRewardedVideoReady(REWARDED_PLACEMENT)));
}

void SdkDemo::OnShowRewarded() {
  Write(std::string("show rewarded video ") + REWARDED_PLACEMENT);
  PublisherSdk::Instance().ShowRewardedVideo(REWARDED_PLACEMENT);
}

void SdkDemo::OnShowBanner() {
  Write("show banner, bottom centre");
  PublisherSdk::Instance().ShowBanner(BannerPosition::BottomCenter);
}

void SdkDemo::OnRemoveBanner() {
  Write("remove banner");
  PublisherSdk::Instance().RemoveBanner();
}

void SdkDemo::OnCreateInvite() {
  Write("create invite code");
  auto demo = handleAs<SdkDemo>();
  PublisherSdk::Instance().CreateInviteCode(Into<std::string>(demo, {[](const std::string& c) { return "code " + c; }}),
                                            Into<PublisherError>(demo, {Failure}));
}

void SdkDemo::OnFetchInvitees() {
  Write("fetch invitees");
  auto demo = handleAs<SdkDemo>();
  PublisherSdk::Instance().FetchInvitees(Into<std::vector<std::string>>(demo, {[](const std::vector<std::string>& list) {
                                           // Logs the number of invitees, not their names.
                                           return fmt::format("{} invitees", list.size());
                                         }}),
                                         Into<PublisherError>(demo, {Failure}));
}

void SdkDemo::OnUploadInvite() {
  // Without an input field the code is empty, and the request is still made.
  const std::string code = inviteInput ? inviteInput->text() : "";
  Write("upload invite code \"" + code + "\"");
  auto demo = handleAs<SdkDemo>();
  PublisherSdk::Instance().UploadInviteCode(
      code, Into<std::string>(demo, {[](const std::string& account) { return "game account " + account; }}),
      Into<PublisherError>(demo, {Failure}));
}

void SdkDemo::OnClearLog() {
  if (log) log->Clear();
}
