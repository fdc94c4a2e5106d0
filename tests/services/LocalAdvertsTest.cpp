// The desktop publisher SDK's adverts inside the running game, driven as a player and as the
// driver's scripts drive them: how each showing ends and what its listener hears, loading and
// the connection, the cards' buttons, focus, the banner and the invite codes.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Device.h"
#include "engine/platform/Prefs.h"
#include "services/AdvertCard.h"
#include "services/LocalPublisherSdk.h"
#include "puzzle/PlayHarness.h"
#include "support/RecordingAdListener.h"

namespace {
using Heard = std::vector<std::string>;

// Hears the focus notices every component gets.
struct FocusProbe : engine::Component {
  std::vector<bool> focus;
  void OnApplicationFocus(bool has) override { focus.push_back(has); }
};

class LocalAdverts : public PlayHarness {
 protected:
  void SetUp() override {
    PlayHarness::SetUp();
    probe = engine::GameObject::Create("Probe")->AddComponent<FocusProbe>();
    probe->gameObject()->DontDestroyOnLoad();
    Install({});
  }
  // A fresh SDK with these settings, initialised; `listener` hears both kinds.
  void Install(LocalAdvertSettings settings) {
    sdk = std::make_shared<LocalPublisherSdk>("", settings);
    PublisherSdk::Install(sdk);
    listener = std::make_shared<RecordingAdListener>();
    sdk->SetRewardedVideoListener(listener);
    sdk->SetInterstitialListener(listener);
    sdk->Initialize(nullptr, nullptr);
  }
  void InstallLoaded(LocalAdvertSettings settings) {
    Install(settings);
    Ok("wait " + std::to_string(settings.loadSeconds + 0.05f));
  }
  AdvertCard* Card() { return sdk->Card() ? sdk->Card()->GetComponent<AdvertCard>() : nullptr; }
  static LocalAdvertSettings Headless() { return {5, 1, true}; }
  static LocalAdvertSettings Window() { return {5, 1, false}; }

  std::shared_ptr<LocalPublisherSdk> sdk;
  std::shared_ptr<RecordingAdListener> listener;
  FocusProbe* probe = nullptr;
};

// Headless, a rewarded video nobody closes ends as the driver says, and its listener hears the
// contract: completed before closed, no completed for an early close, a playback error for a
// showing that cannot play.
TEST_F(LocalAdverts, EachDriverEndingGivesItsCallbacks) {
  const struct {
    const char* ending;
    bool shows;
    float endsAt;  // seconds after the show
    Heard heard;
  } cases[] = {
      {"complete", true, 5, {"started wheel", "completed wheel", "closed wheel"}},
      {"early", true, 2.5f, {"started wheel", "closed wheel"}},
      {"error", false, 0, {"error wheel 4"}},
      {"none", false, 0, {"error wheel 1"}},
  };
  for (const auto& c : cases) {
    InstallLoaded(Headless());
    Ok(std::string("ad ") + c.ending);
    EXPECT_EQ(sdk->IsRewardedVideoReady("wheel"), std::string(c.ending) != "none") << c.ending;
    probe->focus.clear();
    sdk->ShowRewardedVideo("wheel");
    Ok("frames 1");
    if (c.shows) {
      EXPECT_EQ(State()["advert"], (nlohmann::json{{"kind", "rewardedVideo"}, {"placement", "wheel"}})) << c.ending;
      Ok("wait " + std::to_string(c.endsAt - 0.1f));
      EXPECT_EQ(listener->heard, Heard{"started wheel"}) << c.ending << ": nothing more before its end";
      Ok("wait 0.2");
    }
    EXPECT_EQ(listener->heard, c.heard) << c.ending;
    EXPECT_EQ(State()["advert"], "none") << c.ending;
    Ok("frames 1");
    EXPECT_EQ(probe->focus, (c.shows ? std::vector<bool>{false, true} : std::vector<bool>{})) << c.ending;
  }
}

// Adverts load some time after initialisation and after each showing, only while the device is
// online; offline nothing is ready and a show reports the missing connection.
TEST_F(LocalAdverts, AdvertsLoadOnlyWithAConnection) {
  Install({5, 2, true});
  Ok("wait 1.9");
  EXPECT_FALSE(sdk->IsRewardedVideoReady("wheel"));
  EXPECT_FALSE(sdk->IsInterstitialReady("wheel"));
  Ok("wait 0.2");
  EXPECT_TRUE(sdk->IsRewardedVideoReady("wheel"));
  EXPECT_TRUE(sdk->IsInterstitialReady("wheel"));

  Ok("network off");
  EXPECT_FALSE(sdk->IsRewardedVideoReady("wheel")) << "a loaded video does not play offline";
  sdk->ShowRewardedVideo("wheel");
  Ok("frames 1");
  EXPECT_EQ(listener->heard, Heard{"error wheel 2"});
  Ok("network on");
  sdk->ShowRewardedVideo("wheel");
  Ok("wait 5.1");
  EXPECT_EQ(listener->heard.back(), "closed wheel");
  EXPECT_FALSE(sdk->IsRewardedVideoReady("wheel")) << "the next one loads after the showing";
  Ok("network off");
  Ok("wait 4");
  EXPECT_FALSE(sdk->IsRewardedVideoReady("wheel"));
  Ok("network on");
  Ok("wait 2.1");
  EXPECT_TRUE(sdk->IsRewardedVideoReady("wheel")) << "loading resumes once the device is online";
}

// In the window nobody's script closes the card: the player does, through its buttons. An
// early close asks first and loses the reward; the video stands still while asking.
TEST_F(LocalAdverts, ThePlayerClosesTheRewardedVideoWithItsButtons) {
  InstallLoaded(Window());
  sdk->ShowRewardedVideo("wheel");
  Ok("wait 1");
  Ok("press AdvertCard.OnSkip");
  ASSERT_TRUE(Card()->asking());
  const float asked = Card()->elapsed();
  Ok("wait 10");
  EXPECT_FLOAT_EQ(Card()->elapsed(), asked) << "the countdown waits for the answer";
  Ok("press AdvertCard.OnResume");
  EXPECT_FALSE(Card()->asking());
  EXPECT_EQ(Run("press AdvertCard.OnClose")["ok"], false) << "no close button before the end";
  Ok("wait 4.5");
  EXPECT_TRUE(Card()->watchedToEnd());
  Ok("wait 30");
  EXPECT_EQ(listener->heard, Heard{"started wheel"}) << "a window's advert waits for its player";
  Ok("press AdvertCard.OnClose");
  EXPECT_EQ(listener->heard, (Heard{"started wheel", "completed wheel", "closed wheel"}));

  // Leaving early: asked, confirmed, closed without completion.
  Ok("wait 1.1");
  sdk->ShowRewardedVideo("rewardedVideo_gameEntry");
  Ok("wait 2");
  Ok("press AdvertCard.OnSkip");
  Ok("press AdvertCard.OnConfirmClose");
  EXPECT_EQ(listener->heard,
            (Heard{"started wheel", "completed wheel", "closed wheel", "started rewardedVideo_gameEntry",
                   "closed rewardedVideo_gameEntry"}));
  EXPECT_EQ(State()["advert"], "none");
}

// A full-screen advert lies above every popup and the game: nothing under it can be pressed.
TEST_F(LocalAdverts, NothingUnderTheCardCanBePressed) {
  InstallLoaded(Window());
  Ok("fixture board 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0");
  sdk->ShowRewardedVideo("wheel");
  Ok("frames 2");
  auto answer = Run("press PlayScene.OnPause");
  EXPECT_EQ(answer["ok"], false);
  EXPECT_NE(answer["error"].get<std::string>().find("covered"), std::string::npos) << answer.dump();
  Ok("drag tray 2,2");
  EXPECT_EQ(BoardRows()[2], "00000") << "the drag reached the card, not the die";
}

// The back key during a full-screen advert acts on the advert and nothing beneath it (the play
// screen would pause): a rewarded video asks before it closes early, the question's back keeps
// it playing, and an advert that may be closed closes.
TEST_F(LocalAdverts, TheBackKeyGoesToTheAdvertOnScreen) {
  InstallLoaded(Window());
  sdk->ShowRewardedVideo("wheel");
  Ok("wait 1");
  Ok("key back");
  ASSERT_NE(Card(), nullptr);
  EXPECT_TRUE(Card()->asking());
  Ok("key back");
  EXPECT_FALSE(Card()->asking()) << "back on the question keeps watching";
  Ok("wait 4.5");
  EXPECT_TRUE(Card()->watchedToEnd());
  EXPECT_EQ(listener->heard, Heard{"started wheel"});
  Ok("key back");
  Ok("frames 2");
  EXPECT_EQ(State()["advert"], "none");
  EXPECT_EQ(listener->heard, (Heard{"started wheel", "completed wheel", "closed wheel"}));

  Ok("wait 1.1");  // the next interstitial loads
  sdk->ShowInterstitial("interstitial_gameEntry");
  Ok("wait 1");
  Ok("key back");
  EXPECT_NE(Card(), nullptr) << "an interstitial cannot be closed before two seconds";
  Ok("wait 1.1");
  Ok("key back");
  Ok("frames 2");
  EXPECT_EQ(State()["advert"], "none");
  EXPECT_EQ(listener->heard.back(), "dismissed interstitial_gameEntry");
  EXPECT_TRUE(State()["popups"].empty()) << "no back key reached the play screen";

  Ok("key back");
  EXPECT_EQ(State()["popups"], nlohmann::json::array({"PopupSettingPlay"})) << "without an advert it pauses";
}

TEST_F(LocalAdverts, ASecondShowWhileOneIsOnScreenIsRefusedAndTheFirstPlaysOn) {
  InstallLoaded(Headless());
  sdk->ShowRewardedVideo("wheel");
  Ok("frames 1");
  sdk->ShowRewardedVideo("rewardedVideo_gameEntry");
  sdk->ShowInterstitial("interstitial_gameEntry");
  Ok("wait 5.1");
  EXPECT_EQ(listener->heard, (Heard{"started wheel", "error rewardedVideo_gameEntry 3", "completed wheel",
                                    "closed wheel"}));
}

// An interstitial offers its close button after two seconds; headless it then closes itself.
TEST_F(LocalAdverts, TheInterstitialClosesAfterTwoSeconds) {
  InstallLoaded(Window());
  sdk->ShowInterstitial("interstitial_gameEntry");
  Ok("wait 1.9");
  EXPECT_EQ(Run("press AdvertCard.OnClose")["ok"], false);
  Ok("wait 0.2");
  Ok("press AdvertCard.OnAction");
  Ok("press AdvertCard.OnClose");
  EXPECT_EQ(listener->heard, (Heard{"shown interstitial_gameEntry", "clicked interstitial_gameEntry",
                                    "dismissed interstitial_gameEntry"}));

  InstallLoaded(Headless());
  sdk->ShowInterstitial("wheel");
  Ok("wait 2.1");
  EXPECT_EQ(listener->heard, (Heard{"shown wheel", "dismissed wheel"}));
  Ok("ad none");
  Ok("wait 1.1");
  sdk->ShowInterstitial("wheel");
  Ok("frames 2");
  EXPECT_EQ(State()["advert"], "none") << "nothing loaded, nothing shown";
}

// The banner comes once loaded, as a strip at the bottom centre that survives scene changes,
// and goes when removed; offline it waits for the connection.
TEST_F(LocalAdverts, TheBannerShowsAtTheBottomOnceLoaded) {
  Install(Headless());
  Ok("network off");
  sdk->ShowBanner(BannerPosition::BottomCenter);
  Ok("wait 3");
  EXPECT_EQ(sdk->Banner(), nullptr);
  Ok("network on");
  Ok("wait 1.1");
  ASSERT_NE(sdk->Banner(), nullptr);
  auto bounds = sdk->Banner()->Child("Strip")->transform().WorldBounds();
  EXPECT_NEAR(bounds.y, -960, 0.5f) << "on the bottom edge";
  EXPECT_NEAR(bounds.x + bounds.w / 2, 0, 0.5f) << "centred";
  EXPECT_NEAR(bounds.h, PublisherSdk::BANNER_HEIGHT, 0.5f);
  Ok("scene Home");
  Ok("frames 2");
  EXPECT_NE(sdk->Banner(), nullptr);
  sdk->RemoveBanner();
  Ok("frames 1");
  EXPECT_EQ(engine::GameObject::Find("Advert Banner"), nullptr);
}

TEST_F(LocalAdverts, InviteCodes) {
  std::vector<std::string> answers;
  auto success = [&](const std::string& s) { answers.push_back("ok " + s); };
  auto failure = [&](const PublisherError& e) { answers.push_back("fail " + std::to_string(e.clientCode)); };
  Ok("network off");
  sdk->CreateInviteCode(success, failure);
  Ok("wait 0.3");
  Ok("network on");
  sdk->CreateInviteCode(success, failure);
  sdk->CreateInviteCode(success, failure);
  Ok("wait 0.3");
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[0], "fail 1001");
  const std::string own = answers[1].substr(3);
  EXPECT_EQ(own.size(), 6u);
  EXPECT_EQ(answers[2], answers[1]) << "one code per player";

  const struct {
    std::string code;
    std::string answer;
  } uploads[] = {{"", "fail 1002"},        {"ABCDE", "fail 1002"},      {"ABCDEFGHJKLMN", "fail 1002"},
                 {"ABC-12", "fail 1002"},  {own, "fail 1003"},          {" k7mp2q ", "ok GA-K7MP2Q"},
                 {"XYZ234", "fail 1004"}};
  for (const auto& u : uploads) {
    answers.clear();
    sdk->UploadInviteCode(u.code, success, failure);
    Ok("wait 0.3");
    EXPECT_EQ(answers, std::vector<std::string>{u.answer}) << "\"" << u.code << "\"";
  }
  std::optional<size_t> invitees;
  sdk->FetchInvitees([&](const std::vector<std::string>& list) { invitees = list.size(); }, failure);
  Ok("wait 0.3");
  EXPECT_EQ(invitees, 0u);
}
}  // namespace
