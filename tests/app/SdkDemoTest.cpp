// The publisher SDK's developer screen, pressed as a developer would: each button makes its
// call, and the callbacks show in the log in the order the SDK's contract gives.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollingLog.h"
#include "engine/ui/Text.h"
#include "services/LocalPublisherSdk.h"
#include "support/GameHarness.h"

namespace {
class SdkDemoScreen : public GameHarness {
 protected:
  void SetUp() override {
    GameHarness::SetUp();
    Ok("scene SdkDemo");
    Ok("frames 2");
    log = engine::GameObject::Find("Log")->GetComponent<engine::ScrollingLog>();
    ASSERT_NE(log, nullptr);
  }
  // The log's lines without their time stamps, from line `from` on.
  std::vector<std::string> Lines(size_t from = 0) {
    std::vector<std::string> out;
    for (size_t i = from; i < log->lines().size(); ++i) out.push_back(log->lines()[i].substr(9));
    return out;
  }
  // A finger on the log panel, moved `dy` reference pixels (up is positive) and lifted.
  void Drag(float dy) {
    auto& events = engine::EventSystem::Get();
    const engine::Vec2 from = log->transform().WorldBounds().Center() + engine::Vec2{0, dy < 0 ? 250.f : -250.f};
    events.PointerDown(from);
    Ok("frames 1");
    for (int i = 1; i <= 10; ++i) {
      events.PointerMove(from + engine::Vec2{0, dy * i / 10});
      Ok("frames 1");
    }
    events.PointerUp(from + engine::Vec2{0, dy});
    Ok("frames 1");
  }
  engine::ScrollingLog* log = nullptr;
};

TEST_F(SdkDemoScreen, EachButtonMakesItsCallAndTheCallbacksShowInOrder) {
  EXPECT_EQ(State()["scene"], "SdkDemo");
  Ok("press SdkDemo.OnInitialize");
  Ok("press SdkDemo.OnRewardedReady");
  Ok("wait 1.1");  // the adverts load
  Ok("press SdkDemo.OnRewardedReady");
  size_t from = log->lines().size();
  Ok("press SdkDemo.OnShowRewarded");
  Ok("wait 5.2");
  EXPECT_EQ(Lines(from), (std::vector<std::string>{"show rewarded video rewardedVideo_gameEntry",
                                                   "  <- rewarded started rewardedVideo_gameEntry (local)",
                                                   "  <- rewarded completed rewardedVideo_gameEntry (local)",
                                                   "  <- rewarded closed rewardedVideo_gameEntry (local)"}));
  Ok("ad error");
  Ok("wait 1.1");
  from = log->lines().size();
  Ok("press SdkDemo.OnShowRewarded");
  Ok("frames 1");  // reported on a later frame, never inside the show call
  EXPECT_EQ(Lines(from).back(), "  <- rewarded playback error rewardedVideo_gameEntry: The video could not be played (4)");

  from = log->lines().size();
  Ok("ad complete");
  Ok("press SdkDemo.OnShowInterstitial");
  Ok("wait 2.1");
  Ok("press SdkDemo.OnShowBanner");
  Ok("press SdkDemo.OnCreateInvite");
  Ok("type SdkDemo.inviteInput abc");
  Ok("press SdkDemo.OnUploadInvite");
  Ok("press SdkDemo.OnFetchInvitees");
  Ok("press SdkDemo.OnAttribution");
  Ok("press SdkDemo.OnIdentity");
  Ok("press SdkDemo.OnCustomEvent");
  Ok("wait 1.2");
  const auto lines = Lines(from);
  auto has = [&](const std::string& prefix) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
  };
  for (const char* expected :
       {"  <- interstitial shown interstitial_gameEntry", "  <- interstitial dismissed interstitial_gameEntry",
        "  <- code ", "  <- failed: Invalid invite code (1002)", "  <- 0 invitees",
        "  <- attribution: af_status=Organic", "region: ", "custom event sdk_demo"})
    EXPECT_TRUE(has(expected)) << expected;
  auto& sdk = dynamic_cast<LocalPublisherSdk&>(PublisherSdk::Instance());
  EXPECT_NE(sdk.Banner(), nullptr);
  Ok("press SdkDemo.OnRemoveBanner");
  EXPECT_EQ(sdk.Banner(), nullptr);
  Ok("press SdkDemo.OnClearLog");
  EXPECT_TRUE(log->lines().empty());
}

// The panel shows the newest lines; dragging it down brings older ones back, and new lines do
// not pull the view away from what is being read.
TEST_F(SdkDemoScreen, TheLogScrollsBackByDragging) {
  for (int i = 0; i < 40; ++i) Ok("press SdkDemo.OnRewardedReady");
  auto* text = engine::GameObject::Find("Lines")->GetComponent<engine::Text>();
  const std::string newest = text->text;
  EXPECT_EQ(std::count(newest.begin(), newest.end(), '\n'), log->visibleLines - 1);
  Drag(-log->lineHeight * 5);
  EXPECT_EQ(log->scrolledBack(), 5);
  const std::string back = text->text;
  EXPECT_NE(back, newest);
  Ok("press SdkDemo.OnRewardedReady");
  EXPECT_EQ(text->text, back) << "the view stays on the older lines";
  Drag(log->lineHeight * 50);
  EXPECT_EQ(log->scrolledBack(), 0);
}
}  // namespace
