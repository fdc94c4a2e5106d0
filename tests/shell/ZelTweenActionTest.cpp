/*
 * Steps tweens with hand-picked frame lengths and records each value they hand to their callback.
 * A tween is a component on the target: its first frame reports the start value, later frames move
 * it by elapsed time, and at the end it reports the final value, calls its callbacks and removes
 * itself. The time scale is shared engine state, so the engine is reset around each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/backend/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "shell/ZelTween.h"
#include "shell/ZelTweenAction.h"

using engine::GameObject;
using shell::ZelTween;
using shell::ZelTweenAction;

namespace {

class ZelTweenActionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::ResetAll();
    target = GameObject::Create("Target");
  }
  void TearDown() override { engine::Engine::ResetAll(); }
  // The returned pointer is good only while the tween lives, since a finished one is removed from
  // the target.
  ZelTweenAction* Add(float from, float to, float duration) {
    return ZelTweenAction::AddTweenAction(target, [this](float v) { values.push_back(v); }, {from, to}, duration);
  }
  static void Frames(int n, float dt) {
    for (int i = 0; i < n; ++i) engine::Engine::Frame(dt);
  }
  GameObject* target = nullptr;
  std::vector<float> values;
};

TEST_F(ZelTweenActionTest, StartMiddleAndExactEndThenGone) {
  int finished = 0, destroyed = 0;
  auto* tween = Add(0, 100, 0.5f);
  tween->onFinish = [&] { ++finished; };
  tween->onDestroy = [&] { ++destroyed; };
  // The first frame only shows the start value; its 0.05 s does not count as movement.
  Frames(1, 0.05f);
  ASSERT_EQ(values.size(), 1u);
  EXPECT_EQ(values[0], 0);
  Frames(5, 0.05f);  // 0.25 s of movement
  EXPECT_NEAR(values.back(), 50, 0.01f);
  // These 0.5 s overrun the 0.25 s that remain, yet the last value is exactly 100 and each
  // callback has run once.
  Frames(10, 0.05f);
  EXPECT_EQ(values.back(), 100);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(target->GetComponent<ZelTweenAction>(), nullptr);
}

// A zero duration shows the start value, then the end value in the next frame that has time.
TEST_F(ZelTweenActionTest, ZeroDurationWaitsForAFrameWithTime) {
  Add(3, 7, 0);
  Frames(1, 0.05f);
  engine::Time::timeScale = 0;
  Frames(3, 0.05f);
  EXPECT_EQ(values, std::vector<float>{3});
  engine::Time::timeScale = 1;
  Frames(1, 0.05f);
  EXPECT_EQ(values, (std::vector<float>{3, 7}));
}

TEST_F(ZelTweenActionTest, TimeScaleClampAndCurve) {
  struct Case {
    const char* name;
    bool ignoreTimeScale;
    float clamp;
    bool overshootCurve;
    float expected;  // after one start frame and two frames of 0.2 s at time scale 0.5
  };
  // Two moving frames of 0.2 s give 0.4 s unscaled, hence 40, or 0.2 s at half speed, hence 20. A
  // clamp of 0.1 cuts each step to 0.1 s, again 20, while -1 sets no limit. The curve doubles a
  // progress of 0.4 to 0.8, hence 80.
  const Case cases[] = {
      {"game time", false, -1, false, 20},
      {"unscaled", true, -1, false, 40},
      {"clamped", true, 0.1f, false, 20},
      {"curve not clamped", true, -1, true, 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    values.clear();
    engine::Time::timeScale = 0.5f;
    auto* tween = Add(0, 100, 1)->IgnoreTimeScale(c.ignoreTimeScale);
    tween->clampDeltaTime = c.clamp;
    if (c.overshootCurve) tween->curve = [](float t) { return 2 * t; };
    Frames(3, 0.2f);
    EXPECT_NEAR(values.back(), c.expected, 0.01f);
    // The tween is at most 0.4 s into its 1 s, so left alive it would go on adding values during
    // the next case.
    GameObject::Destroy(tween);
    Frames(1, 0);
  }
}

TEST_F(ZelTweenActionTest, MoveAnchorKeepsTheOtherAxis) {
  target->transform().anchoredPosition = {10, 20};
  bool done = false;
  ZelTween::MoveAnchorY(target, -40, 0.2f, [&] { done = true; });
  // One start frame and eleven moving ones give 0.55 s, well past the 0.2 s duration.
  Frames(12, 0.05f);
  EXPECT_TRUE(done);
  EXPECT_EQ(target->transform().anchoredPosition.x, 10);
  EXPECT_EQ(target->transform().anchoredPosition.y, -40);
}

}  // namespace
