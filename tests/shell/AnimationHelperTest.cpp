#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/backend/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "shell/GameStatics.h"
#include "shell/AnimationHelper.h"
#include "shell/FitReso.h"

using engine::GameObject;
using shell::AnimationHelper;
using shell::FitReso;
using shell::GameStatics;

namespace {

constexpr float kFrame = 1.f / 60;

class AnimationHelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::ResetAll();
    backdrop = GameObject::Create("Background");
    backdrop->AddComponent<engine::Image>();
    panel = GameObject::Create("Panel");
    group = panel->AddComponent<engine::CanvasGroup>();
  }
  void TearDown() override { engine::Engine::ResetAll(); }
  // Runs frames until `done` or `limit` seconds; answers the seconds run.
  template <class Done>
  static float RunUntil(Done done, float limit = 2) {
    float t = 0;
    while (!done() && t < limit) {
      engine::Engine::Frame(kFrame);
      t += kFrame;
    }
    return t;
  }
  void Show() { AnimationHelper::AnimatePopupShowScaleHalf(backdrop, panel, group, 3); }
  void Close(bool* completed = nullptr) {
    AnimationHelper::AnimatePopupCloseScaleHalf(backdrop, panel, group, 2, [completed] {
      if (completed) *completed = true;
    });
  }

  GameObject* backdrop = nullptr;
  GameObject* panel = nullptr;
  engine::CanvasGroup* group = nullptr;
};

// At the popups' speed 3 a show fades in by 0.117 s and ends at 0.433 s; at speed 2 a close
// ends at 0.15 s; the busy flag spans each.
TEST_F(AnimationHelperTest, HalfScalePairTimingsAtPopupSpeeds) {
  backdrop->SetActive(false);
  Show();
  EXPECT_TRUE(GameStatics::IsAnimating);
  EXPECT_TRUE(backdrop->activeSelf());
  EXPECT_FLOAT_EQ(panel->transform().localScale.x, 0.75f);
  EXPECT_FLOAT_EQ(group->alpha, 0);
  float faded = RunUntil([&] { return group->alpha >= 1; });
  EXPECT_NEAR(faded, 0.117f, 2 * kFrame);
  EXPECT_TRUE(GameStatics::IsAnimating);
  float shown = faded + RunUntil([] { return !GameStatics::IsAnimating; });
  EXPECT_NEAR(shown, 0.433f, 2 * kFrame);
  EXPECT_FLOAT_EQ(panel->transform().localScale.x, 1);

  bool completed = false;
  Close(&completed);
  EXPECT_TRUE(GameStatics::IsAnimating);
  float closed = RunUntil([&] { return completed; });
  EXPECT_NEAR(closed, 0.15f, 2 * kFrame);
  EXPECT_FALSE(GameStatics::IsAnimating);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(backdrop->activeSelf());
  EXPECT_FLOAT_EQ(group->alpha, 0);
}

// A 4:3 tablet opens popups to 0.875133 of their size and closes them towards 0.75 of that;
// the factor is fixed at the first popup animation.
TEST_F(AnimationHelperTest, TabletFactorFixedAtFirstAnimation) {
  struct Case {
    bool ipad;
    float factor;
  };
  for (Case c : {Case{true, 0.875133f}, Case{false, 1.f}}) {
    SCOPED_TRACE(c.ipad);
    AnimationHelper::multiply = -1;
    FitReso::IS_IPAD = c.ipad;
    Show();
    EXPECT_FLOAT_EQ(panel->transform().localScale.x, 0.75f * c.factor);
    RunUntil([] { return !GameStatics::IsAnimating; });
    EXPECT_FLOAT_EQ(panel->transform().localScale.y, c.factor);
    FitReso::IS_IPAD = !c.ipad;  // too late to matter
    bool completed = false;
    Close(&completed);
    RunUntil([&] { return completed; });
    EXPECT_NEAR(panel->transform().localScale.x, 0.75f * c.factor, 1e-4f);
    EXPECT_FLOAT_EQ(AnimationHelper::multiply, c.factor);
  }
}

TEST_F(AnimationHelperTest, CloseDuringShowEndsHiddenAndNotBusy) {
  Show();
  RunUntil([] { return false; }, 0.2f);
  bool completed = false;
  Close(&completed);
  RunUntil([] { return !GameStatics::IsAnimating; });
  RunUntil([] { return false; }, 0.6f);  // past the end the show would have had
  EXPECT_TRUE(completed);
  EXPECT_FALSE(GameStatics::IsAnimating);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FLOAT_EQ(group->alpha, 0);
}

// Destroyed this frame: the object is released at the frame's end, so the close must neither
// start nor leave anything that touches it afterwards.
TEST_F(AnimationHelperTest, CloseOfADestroyedPanelDoesNothing) {
  GameObject::Destroy(panel);
  bool completed = false;
  for (bool busy : {false, true}) {
    GameStatics::IsAnimating = busy;
    Close(&completed);
    EXPECT_EQ(GameStatics::IsAnimating, busy);
  }
  RunUntil([] { return false; }, 0.6f);
  EXPECT_FALSE(completed);
}

// The darkening shows of a popup without a backdrop still show it and end the busy spell.
TEST_F(AnimationHelperTest, ShowsWithABackdropStepWorkWithoutOne) {
  using Show = void (*)(GameObject*, GameObject*, engine::CanvasGroup*, AnimationHelper::Callback);
  const Show shows[] = {
      [](GameObject* bg, GameObject* p, engine::CanvasGroup* g, AnimationHelper::Callback done) {
        AnimationHelper::AnimatePopupShowScaleFull(bg, p, g, 3, std::move(done));
      },
      [](GameObject* bg, GameObject* p, engine::CanvasGroup* g, AnimationHelper::Callback done) {
        AnimationHelper::AnimateGameCenterShow(bg, p, g, -500, 0, 3, std::move(done));
      }};
  for (Show show : shows) {
    bool completed = false;
    show(nullptr, panel, group, [&] { completed = true; });
    RunUntil([&] { return completed; });
    EXPECT_TRUE(completed);
    EXPECT_FALSE(GameStatics::IsAnimating);
    EXPECT_TRUE(panel->activeSelf());
  }
}

TEST_F(AnimationHelperTest, ScalePingPongJumpsThenCallsBack) {
  struct Case {
    int jumps;
    float doneAfter;  // seconds
  };
  for (Case c : {Case{0, 0}, Case{2, 1.0f}}) {
    SCOPED_TRACE(c.jumps);
    int done = 0;
    panel->transform().localScale = {3, 3};
    auto* host = panel->AddComponent<engine::CanvasGroup>();
    host->StartCoroutine(AnimationHelper::ScalePingPong(panel->handle(), {1, 1}, {1.2f, 1.2f}, c.jumps, 0.5f,
                                                        [&] { ++done; }));
    EXPECT_FLOAT_EQ(panel->transform().localScale.x, 1);
    float t = RunUntil([&] { return done > 0; });
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(t, c.doneAfter, 2 * kFrame);
    EXPECT_NEAR(panel->transform().localScale.x, 1, 1e-4f);
  }
}

}  // namespace
