// A rewarded video pays at most once per showing, whatever order or repetition the SDK's
// callbacks come in. An SDK that only records what it is asked lets each case play its own
// callbacks on the listener the game installed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/rewardStatus.h"
#include "engine/backend/Engine.h"
#include "services/LocalPublisherSdk.h"

using economy::rewardStatus;

namespace {

class RecordingSdk : public LocalPublisherSdk {
 public:
  std::shared_ptr<RewardedVideoListener> listener;
  int shows = 0;
  void SetRewardedVideoListener(std::shared_ptr<RewardedVideoListener> l) override { listener = std::move(l); }
  void ShowRewardedVideo(const std::string&) override { ++shows; }
};

class RewardOnce : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::ResetAll();
    PublisherSdk::Install(sdk);
  }
  void TearDown() override { engine::Engine::ResetAll(); }
  // Asks for a video whose reward counts into `paid`.
  bool Watch(int& paid) { return rewardStatus::Watch([&paid] { ++paid; }, "wheel"); }
  // Plays callbacks on the listener the SDK holds: started, completed, closed, error.
  void Play(const std::string& callbacks) {
    const AdRecord ad{"local", "unit", "wheel"};
    for (char c : callbacks) {
      if (c == 's') sdk->listener->OnRewardedVideoStarted("wheel", ad);
      if (c == 'c') sdk->listener->OnRewardedVideoCompleted("wheel", ad);
      if (c == 'x') sdk->listener->OnRewardedVideoClosed("wheel", ad);
      if (c == 'e') sdk->listener->OnRewardedVideoPlaybackError("wheel", 4, "playback failed");
    }
  }
  std::shared_ptr<RecordingSdk> sdk = std::make_shared<RecordingSdk>();
};

TEST_F(RewardOnce, HostileCallbackOrdersPayAtMostOnce) {
  struct Case {
    const char* name;
    const char* callbacks;
    int paid;
  };
  const Case cases[] = {
      {"the contract: started, completed, closed", "scx", 1},
      {"completed twice", "sccx", 1},
      {"completed, closed, completed again", "scxc", 1},
      {"closed before completed", "sxc", 0},
      {"closed early, nothing else", "sx", 0},
      {"playback error, then a completion", "ec", 0},
      {"completed, then a playback error", "sce", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    int paid = 0;
    ASSERT_TRUE(Watch(paid));
    Play(c.callbacks);
    EXPECT_EQ(paid, c.paid);
    EXPECT_FALSE(rewardStatus::IsShowing() && std::string(c.callbacks).find_first_of("xe") != std::string::npos)
        << "a closed or failed showing no longer blocks the next";
  }
}

TEST_F(RewardOnce, ACompletionWithNoShowingPaysNothing) {
  int paid = 0;
  auto listener = std::make_shared<rewardStatus>();
  listener->setAction([&paid] { ++paid; });
  sdk->SetRewardedVideoListener(listener);  // installed, but no video was ever asked for
  Play("c");
  EXPECT_EQ(paid, 0);
}

TEST_F(RewardOnce, ASecondShowWhileOneIsOnScreenIsRefusedAndTheFirstPaysOnce) {
  int first = 0, second = 0;
  ASSERT_TRUE(Watch(first));
  EXPECT_FALSE(Watch(second)) << "refused while the first video plays";
  EXPECT_EQ(sdk->shows, 1);
  Play("sc");
  EXPECT_FALSE(Watch(second)) << "completed but not yet closed: still on screen";
  Play("x");
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
  ASSERT_TRUE(Watch(second)) << "closed: the next video may play";
  Play("scx");
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(sdk->shows, 2);
}

}  // namespace
