// The ad manager and its bridge against a publisher SDK that the test scripts, callback by
// callback and in any order: the completion callback's 0.1 s delay and its one run per
// showing, the interstitial pause after a rewarded video, the alerts without a video, the
// banner calls and the invite forwarding.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../platform/TempDataDir.h"
#include "engine/backend/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/NativeAlert.h"
#include "services/LocalPublisherSdk.h"
#include "shell/AdManager.h"
#include "shell/FitReso.h"
#include "shell/MopubManager.h"

using shell::AdManager;
using shell::FitReso;
using shell::MopubManager;

namespace {

// Readiness is what the test says; shows are written down; the test plays the SDK's callbacks
// to whichever listener is installed.
class ScriptedAdvertSdk : public LocalPublisherSdk {
 public:
  // Both flags start true, so a test begins with adverts loaded and turns one off to play the
  // empty case.
  bool videoReady = true;
  bool interstitialReady = true;
  // Both kinds of showing go into this one list, so a test can also check the order in which they
  // were asked for.
  std::vector<std::string> shows;
  std::vector<std::string> banner;
  // Holds whichever listener was set last, and the callback methods below go to that one without a
  // null check. A listener must be set before they are called; SetUp sees to this by creating the
  // ad manager.
  std::shared_ptr<RewardedVideoListener> rewarded;
  std::shared_ptr<InterstitialListener> interstitial;

  void SetRewardedVideoListener(std::shared_ptr<RewardedVideoListener> l) override { rewarded = std::move(l); }
  void SetInterstitialListener(std::shared_ptr<InterstitialListener> l) override { interstitial = std::move(l); }
  // Ignores both the placement and the network. Going offline does not make a video unready here,
  // so a test of the offline case has to clear the flag as well.
  bool IsRewardedVideoReady(const std::string&) override { return videoReady; }
  bool IsInterstitialReady(const std::string&) override { return interstitialReady; }
  void ShowRewardedVideo(const std::string& p) override { shows.push_back("video " + p); }
  void ShowInterstitial(const std::string& p) override { shows.push_back("interstitial " + p); }
  void ShowBanner(BannerPosition position) override {
    banner.push_back(position == BannerPosition::BottomCenter ? "show bottom" : "show top");
  }
  void RemoveBanner() override { banner.push_back("remove"); }

  // These four call the listener at once and keep no record of what was shown. A test can
  // therefore play them twice, out of order or with no showing at all, which the real sequence of
  // an advert would not allow.
  void Completed() { rewarded->OnRewardedVideoCompleted(kVideo, {}); }
  void Closed() { rewarded->OnRewardedVideoClosed(kVideo, {}); }
  void Error() { rewarded->OnRewardedVideoPlaybackError(kVideo, 4, "broken"); }
  void Dismissed() { interstitial->OnInterstitialDismissed(kInterstitial, {}); }

  static constexpr const char* kVideo = MopubManager::rewardedVideo_gameEntry;
  static constexpr const char* kInterstitial = MopubManager::interstitial_gameEntry;
};

class AdManagerTest : public ::testing::Test {
 protected:
  // Some tests call this again for each case of a loop, with no TearDown between. It replaces the
  // engine state, the SDK and the ad manager, but not `runs`, which those loops set back to 0
  // themselves.
  void SetUp() override {
    engine::Engine::ResetAll();
    FreshDataDir();
    sdk = std::make_shared<ScriptedAdvertSdk>();
    // The SDK goes in before the ad manager is created, because the manager's bridge has to be
    // registered with this very object by the time a test starts.
    PublisherSdk::Install(sdk);
    ads = engine::GameObject::Create("AdManager")->AddComponent<AdManager>();
    Run(0.1f);
  }
  void TearDown() override {
    // A static outlives the fixture, so the value set by the banner test would otherwise carry
    // over into later tests.
    FitReso::IS_IPHONE_5S_BELOW = false;
    // The invite test's hook holds references to that test's local variables and must not be
    // called after they are gone.
    engine::Log::SetCaptureHook(nullptr);
    engine::Engine::ResetAll();
  }
  static void Run(float seconds) {
    // Adding 0.5 rounds to the nearest whole frame: 0.05 s is 3 frames and 0.1 s is 6, even if the
    // float product falls slightly short.
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) engine::Engine::Frame(1 / 60.f);
  }
  // Every callback made here adds to the same count, so `runs` tells how many were paid, not which
  // one.
  std::function<void()> Counter() {
    return [this] { ++runs; };
  }
  std::vector<std::string> AlertTitles() {
    std::vector<std::string> titles;
    for (auto& a : engine::NativeAlert::Queue()) titles.push_back(a.title);
    return titles;
  }

  std::shared_ptr<ScriptedAdvertSdk> sdk;
  AdManager* ads = nullptr;
  int runs = 0;
};

TEST_F(AdManagerTest, TheBridgeListensFromTheStartAndShowsThePlacementsOfTheGame) {
  EXPECT_EQ(sdk->rewarded.get(), ads->_Mopub.get());
  EXPECT_EQ(sdk->interstitial.get(), ads->_Mopub.get());
  // The interstitial comes first because a started video pauses interstitials; in the reverse
  // order it would be missing from the list.
  ads->ShowInterstitial(nullptr);
  ads->ShowVideo(nullptr);
  EXPECT_EQ(sdk->shows, (std::vector<std::string>{"interstitial interstitial_gameEntry", "video rewardedVideo_gameEntry"}));
}

TEST_F(AdManagerTest, TheCallbackRunsOnceATenthOfASecondAfterAWatchedVideoCloses) {
  ads->ShowVideo(Counter());
  sdk->Completed();
  sdk->Closed();
  Run(0.05f);
  EXPECT_EQ(runs, 0) << "not before 0.1 s";
  // With the 0.05 s before, 0.15 s have now passed since the close, which is beyond the 0.1 s
  // delay.
  Run(0.1f);
  EXPECT_EQ(runs, 1);
  sdk->Closed();  // a second close without completion
  Run(0.5f);
  EXPECT_EQ(runs, 1);
}

// Whatever order or repetition the SDK's callbacks come in, a showing pays at most once.
TEST_F(AdManagerTest, HostileCallbackOrdersPayAtMostOncePerShowing) {
  // Frame stands for 0.2 s, twice the callback's delay. Steps after a Frame therefore arrive when
  // an earlier callback has already run, while steps without one between them fall inside the
  // delay.
  enum Step { Show, Completed, Closed, Error, Frame };
  const struct {
    const char* name;
    std::vector<Step> steps;
    int runs;
  } cases[] = {
      {"completed twice", {Show, Completed, Completed, Closed}, 1},
      {"closed twice", {Show, Completed, Closed, Closed}, 1},
      {"closed twice, a frame apart", {Show, Completed, Closed, Frame, Closed}, 1},
      {"the whole pair twice", {Show, Completed, Closed, Frame, Completed, Closed}, 1},
      {"closed before completed", {Show, Closed, Frame, Completed}, 0},
      {"completed with no showing", {Completed, Closed}, 0},
      {"a playback error, then stray callbacks", {Show, Error, Closed}, 0},
      {"a second show while one is on screen", {Show, Show, Completed, Closed}, 1},
      {"two showings, each watched", {Show, Completed, Closed, Frame, Show, Completed, Closed}, 2},
  };
  for (const auto& c : cases) {
    SetUp();
    runs = 0;
    for (Step step : c.steps) {
      switch (step) {
        case Show: ads->ShowVideo(Counter()); break;
        case Completed: sdk->Completed(); break;
        case Closed: sdk->Closed(); break;
        case Error: sdk->Error(); break;
        case Frame: Run(0.2f); break;
      }
    }
    // Gives a callback started by the last step time to run, and a wrongly repeated one time to
    // show up in the count.
    Run(1);
    EXPECT_EQ(runs, c.runs) << c.name;
  }
}

// A video closed early keeps its callback; it is paid by the next fully watched one.
TEST_F(AdManagerTest, AnEarlyCloseKeepsTheCallbackForTheNextWatchedVideo) {
  ads->ShowVideo(Counter());
  sdk->Closed();
  Run(0.5f);
  EXPECT_EQ(runs, 0);
  // The next video is played by callbacks alone, without a second ShowVideo, so the single run can
  // come from no other callback than the one handed over at the start.
  sdk->Completed();
  sdk->Closed();
  Run(0.5f);
  EXPECT_EQ(runs, 1);
}

TEST_F(AdManagerTest, WithoutAVideoThePlayerIsToldWhyAndTheCallbackIsDropped) {
  const struct {
    bool online;
    const char* title;
    const char* message;
  } cases[] = {{true, "NO VIDEOS", "There are no videos right now, please try later :("},
               {false, "MISSING INTERNET", "To have Rewarded Video, Please make sure you have Internet Connection!"}};
  for (const auto& c : cases) {
    SetUp();
    runs = 0;
    // Has to follow SetUp, which has just made a new SDK with its flags back at true.
    sdk->videoReady = false;
    engine::Network::SetReachable(c.online);
    ads->ShowVideo(Counter());
    ASSERT_NE(engine::NativeAlert::Current(), nullptr) << c.title;
    EXPECT_EQ(engine::NativeAlert::Current()->title, c.title);
    EXPECT_EQ(engine::NativeAlert::Current()->message, c.message);
    EXPECT_EQ(engine::NativeAlert::Current()->button, "OK");
    EXPECT_TRUE(sdk->shows.empty());
    // A completion and a close would pay a callback that had been kept, so a count of 0 after them
    // shows that it was dropped.
    sdk->Completed();
    sdk->Closed();
    Run(0.5f);
    EXPECT_EQ(runs, 0) << c.title << ": the callback was dropped";
    EXPECT_TRUE(ads->IsInterstitialReady()) << "no pause without a video";
  }
}

// For 30 s after ShowVideo starts a video no interstitial shows; a second video restarts the
// pause. Interstitials themselves start no pause.
TEST_F(AdManagerTest, InterstitialsPauseForThirtySecondsAfterAVideoStarts) {
  ads->ShowInterstitial(nullptr);
  EXPECT_TRUE(ads->IsInterstitialReady()) << "an interstitial starts no pause";
  sdk->shows.clear();
  ads->ShowVideo(nullptr);
  EXPECT_FALSE(ads->IsInterstitialReady());
  Run(20);
  ads->ShowInterstitial(Counter());
  EXPECT_EQ(sdk->shows, std::vector<std::string>{"video rewardedVideo_gameEntry"}) << "nothing shown in the pause";
  // Nothing was shown, but a dismissal would still set off a kept callback; this tells dropping it
  // apart from postponing it.
  sdk->Dismissed();
  Run(0.5f);
  EXPECT_EQ(runs, 0) << "the callback was not kept";
  ads->ShowVideo(nullptr);  // restarts the pause
  // This is 50 s after the first video and 29.5 s after the second. A pause counted from the first
  // would be long over, so being unready here proves the restart.
  Run(29.5f);
  EXPECT_FALSE(ads->IsInterstitialReady());
  Run(0.6f);
  EXPECT_TRUE(ads->IsInterstitialReady());
  // The pause has just been seen to end, so this flag is the one remaining reason for the answer
  // below.
  sdk->interstitialReady = false;
  EXPECT_FALSE(ads->IsInterstitialReady()) << "and only with one loaded";
}

TEST_F(AdManagerTest, AnInterstitialCallbackWaitsForTheNextInterstitialThatCloses) {
  sdk->interstitialReady = false;
  ads->ShowInterstitial(Counter());
  EXPECT_TRUE(sdk->shows.empty());
  sdk->interstitialReady = true;
  Run(1);
  EXPECT_EQ(runs, 0);
  ads->ShowInterstitial(nullptr);  // a later call without a callback replaces the kept one
  ads->ShowInterstitial(Counter());
  sdk->Dismissed();
  Run(0.05f);
  EXPECT_EQ(runs, 0);
  Run(0.1f);
  // The counter was handed over twice, yet one dismissal pays once: callbacks replace each other
  // and do not pile up.
  EXPECT_EQ(runs, 1);
  sdk->Dismissed();
  Run(0.5f);
  EXPECT_EQ(runs, 1);
}

// Screens install listeners of their own and do not hand the SDK back: each ShowVideo makes
// the bridge the listener again, so its completion reaches the ad manager.
TEST_F(AdManagerTest, ShowVideoMakesTheBridgeTheListenerAgain) {
  // Does nothing with what it hears, so a completion that reached it would be lost and `runs`
  // would stay at 0.
  struct Other : RewardedVideoListener {
    void OnRewardedVideoStarted(const std::string&, const AdRecord&) override {}
    void OnRewardedVideoPlaybackError(const std::string&, int, const std::string&) override {}
    void OnRewardedVideoClicked(const std::string&, const AdRecord&) override {}
    void OnRewardedVideoClosed(const std::string&, const AdRecord&) override {}
    void OnRewardedVideoCompleted(const std::string&, const AdRecord&) override {}
  };
  sdk->SetRewardedVideoListener(std::make_shared<Other>());
  ads->ShowVideo(Counter());
  sdk->Completed();
  sdk->Closed();
  Run(0.2f);
  EXPECT_EQ(runs, 1);
}

TEST_F(AdManagerTest, TheBannerAtTheBottomCentreUnlessTheScreenIsSmall) {
  ads->ShowBanner();
  ads->HideBanner();
  ads->Banner_Loaded();  // not wanted any more
  FitReso::IS_IPHONE_5S_BELOW = true;
  ads->ShowBanner();
  // Two entries for four calls: the late load notice and the request on the small screen leave no
  // trace at the SDK.
  EXPECT_EQ(sdk->banner, (std::vector<std::string>{"show bottom", "remove"}));
  EXPECT_FALSE(ads->_IsBannerReady);
}

// The scripted SDK does not override the invite calls, so LocalPublisherSdk answers them. Its
// answers come some time later, hence the frames run after each group of calls.
TEST_F(AdManagerTest, InviteCallsReachTheSdkAndFailuresAreLogged) {
  std::vector<std::string> errors;
  engine::Log::SetCaptureHook([&](engine::LogLevel level, const std::string& line) {
    if (level == engine::LogLevel::Error) errors.push_back(line);
  });
  std::string code, account;
  int failures = 0;
  ads->Invite_Create([&](const std::string& c) { code = c; }, nullptr);
  Run(0.5f);
  // Stops the test here on a bad code, since the upload below needs the player's real one to be
  // refused as their own.
  ASSERT_EQ(code.size(), 6u);
  ads->Invite_Upload(code, [&](const std::string& a) { account = a; }, [&](const PublisherError&) { ++failures; });
  ads->Invite_Upload("", nullptr, nullptr);  // no handlers: only the log hears it
  Run(0.5f);
  // Goes offline after both uploads have been answered, so that the connection error belongs to
  // the fetch alone.
  engine::Network::SetReachable(false);
  ads->Invite_Fetch(nullptr, [&](const PublisherError&) { ++failures; });
  Run(0.5f);
  EXPECT_EQ(account, "");
  // Three calls fail but two handlers count them, as the empty upload had none; the log below
  // holds all three, in the order of the calls.
  EXPECT_EQ(failures, 2);
  EXPECT_EQ(errors, (std::vector<std::string>{"Invite_Upload error: 1003, message: You cannot use your own invite code",
                                              "Invite_Upload error: 1002, message: Invalid invite code",
                                              "Invite_Fetch error: 1001, message: No internet connection"}));
}

}  // namespace
