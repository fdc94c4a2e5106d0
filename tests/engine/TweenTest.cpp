/*
 * Checks easing curves and tweens. The curve tests call EaseAt directly; the others make tweens,
 * step the engine by hand with fixed frame lengths and read back properties, callback counts and
 * the number of tweens left. A table with one row per animated property lets the same checks run
 * over each of them. Callbacks capture locals of the test by reference, so no frame may run after
 * those locals are gone until the engine has been reset.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/backend/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"

using namespace engine;

namespace {

struct Swatch : Graphic {
  // Draws nothing, as the tests need only the color for fading.
  void Draw(Painter&, float) override {}
};

class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override { Engine::ResetAll(); }
  void TearDown() override { Engine::ResetAll(); }
  static void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) Engine::Frame(dt);
  }
};

// What a value tween last reported; the kind table's value case reads it.
float reported = 0;

// One row per animated property: how to start the tween and how to read the property back.
struct KindCase {
  const char* name;
  float start;  // set on the object before the tween
  float end;
  // Returns the tween, so that a test can chain its own callbacks onto it.
  std::function<TweenRef(GameObject*, float seconds)> tween;
  std::function<float(GameObject*)> read;
  // For the two alpha rows this also adds the component that holds the value. It therefore has to
  // run once per object, before the tween is made and before read, which uses the component
  // without a null check.
  std::function<void(GameObject*, float)> write;
};

const std::vector<KindCase>& Kinds() {
  // The lambdas capture nothing, so the table can be built once and stay valid across engine
  // resets: the object comes in as an argument, and the Value row goes through the global above.
  // MoveLocal keeps y at -7 at both ends, so only x has to be read back.
  static const std::vector<KindCase> kinds = {
      {"MoveLocal", 10, 130, [](GameObject* o, float s) { return Tweens::MoveLocal(o, {130, -7}, s); },
       [](GameObject* o) { return o->transform().anchoredPosition.x; },
       [](GameObject* o, float v) { o->transform().anchoredPosition = {v, -7}; }},
      // Ends where from + (to − from) × 1 misses `to` in float, so only an exact final write passes.
      {"Scale", 0.7f, 0.1f, [](GameObject* o, float s) { return Tweens::Scale(o, {0.1f, 0.1f}, s); },
       [](GameObject* o) { return o->transform().localScale.x; },
       [](GameObject* o, float v) { o->transform().localScale = {v, v}; }},
      {"Rotate", 0, -180, [](GameObject* o, float s) { return Tweens::Rotate(o, -180, s); },
       [](GameObject* o) { return o->transform().localRotation; },
       [](GameObject* o, float v) { o->transform().localRotation = v; }},
      {"AlphaOfGraphic", 0, 0.8f, [](GameObject* o, float s) { return Tweens::Alpha(o, 0.8f, s); },
       [](GameObject* o) { return o->GetComponent<Swatch>()->color.a; },
       [](GameObject* o, float v) { o->AddComponent<Swatch>()->color.a = v; }},
      {"AlphaOfCanvasGroup", 1, 0, [](GameObject* o, float s) { return Tweens::Alpha(o, 0, s); },
       [](GameObject* o) { return o->GetComponent<CanvasGroup>()->alpha; },
       [](GameObject* o, float v) { o->AddComponent<CanvasGroup>()->alpha = v; }},
      {"Value", 0.35f, 0.95f,
       [](GameObject* o, float s) { return Tweens::Value(o, 0.35f, 0.95f, s, [](float v) { reported = v; }); },
       [](GameObject*) { return reported; }, [](GameObject*, float v) { reported = v; }},
  };
  return kinds;
}

// A new world with one object holding the row's property at its start value.
GameObject* Fresh(const KindCase& k) {
  Engine::ResetAll();
  auto* o = GameObject::Create("o");
  k.write(o, k.start);
  return o;
}

}  // namespace

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtExactlyOne) {
  // Listed by hand, so a new curve is covered only once it is added here.
  const Ease all[] = {Ease::Linear,  Ease::InQuad,   Ease::OutQuad,   Ease::InOutQuad, Ease::InCubic,
                      Ease::OutCubic, Ease::InOutCubic, Ease::InSine, Ease::OutSine,   Ease::InOutSine,
                      Ease::InBack,  Ease::OutBack,  Ease::InOutBack};
  for (Ease e : all) {
    SCOPED_TRACE(static_cast<int>(e));
    EXPECT_EQ(EaseAt(e, 0), 0.f);
    // Compared exactly, not within a tolerance: a curve that ended a rounding error away from 1
    // would leave a property just off its target.
    EXPECT_EQ(EaseAt(e, 1), 1.f);
    EXPECT_EQ(EaseAt(e, 1.5f), 1.f) << "progress past the end is clamped";
    EXPECT_EQ(EaseAt(e, -0.5f), 0.f);
  }
  struct Mid { Ease ease; float t; float expected; };
  // At t = 0.5 the values follow from the powers: 0.5² = 0.25 going in, 1 - 0.25 = 0.75 going out,
  // 0.5³ = 0.125 for the cubic. The in-out curves are symmetric and pass through 0.5.
  const Mid mids[] = {{Ease::Linear, 0.3f, 0.3f},  {Ease::InQuad, 0.5f, 0.25f}, {Ease::OutQuad, 0.5f, 0.75f},
                      {Ease::InOutQuad, 0.5f, 0.5f}, {Ease::InCubic, 0.5f, 0.125f}, {Ease::InOutBack, 0.5f, 0.5f}};
  for (const Mid& m : mids) EXPECT_NEAR(EaseAt(m.ease, m.t), m.expected, 1e-6f) << static_cast<int>(m.ease);
}

TEST(Ease, BackEasingsLeaveTheRangeByTheOvershoot) {
  struct Case { Ease ease; float overshoot; float lowest; float highest; };
  // With Penner's 1.70158 the curve passes the end (or winds up before the start) by 10 %.
  const Case cases[] = {
      {Ease::OutBack, DEFAULT_OVERSHOOT, 0, 1.1f},
      {Ease::InBack, DEFAULT_OVERSHOOT, -0.1f, 1},
      {Ease::InOutBack, DEFAULT_OVERSHOOT, -0.1f, 1.1f},
      {Ease::OutBack, 0, 0, 1},  // no overshoot: stays within 0..1
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    // Starting both at 0 is harmless, because each curve has the value 0 at t = 0 anyway.
    float lo = 0, hi = 0;
    for (int i = 0; i <= 1000; ++i) {
      float v = EaseAt(c.ease, i / 1000.f, c.overshoot);
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    // The tolerance has to cover two things: the true extreme may lie between two of the 1001
    // samples, and the 10 % in the table is itself a rounded figure.
    EXPECT_NEAR(lo, c.lowest, 2e-3f);
    EXPECT_NEAR(hi, c.highest, 2e-3f);
  }
}

TEST_F(TweenTest, OutBackScaleOvershootsThenLandsOnTheTargetAsItCompletes) {
  auto* popup = GameObject::Create("popup");
  popup->transform().localScale = {0.75f, 0.75f};
  float peak = 0, atCompletion = 0;
  int completions = 0;
  Tweens::Scale(popup, {1, 1}, 1.f).SetEase(Ease::OutBack).OnComplete([&] {
    ++completions;
    atCompletion = popup->transform().localScale.x;
  });
  // Twenty frames of 0.05 s make up the duration of 1 s. The completion must come in the twentieth
  // and not a frame early or late, although the float sum of the steps may be slightly off.
  for (int i = 0; i < 20; ++i) {
    Engine::Frame(0.05f);
    peak = std::max(peak, popup->transform().localScale.x);
    EXPECT_EQ(completions, i == 19 ? 1 : 0) << "frame " << i + 1;
  }
  // The scale travels 0.25, from 0.75 to 1, and the curve overshoots by 10 % of that distance, so
  // the peak is near 1.025 and not 1.1.
  EXPECT_GT(peak, 1.02f);
  EXPECT_EQ(popup->transform().localScale, (Vec2{1, 1}));
  EXPECT_EQ(atCompletion, 1.f) << "the end value is set before the completion runs";
  EXPECT_EQ(Tweens::Count(), 0u);
}

TEST_F(TweenTest, EachPropertyMovesFromItsCurrentValueAndEndsOnExactlyTheTarget) {
  for (const KindCase& k : Kinds()) {
    SCOPED_TRACE(k.name);
    GameObject* o = Fresh(k);
    // Marks "not completed yet". No row has -1 as its end value, so the two cannot be confused.
    float seenAtCompletion = -1;
    std::vector<float> updates;
    k.tween(o, 0.3f)
        .OnComplete([&] { seenAtCompletion = k.read(o); })
        .OnUpdate([&](float v) { updates.push_back(v); });
    Engine::Frame(0.1f);
    // With no ease set, progress is linear, and 0.1 s is a third of the duration. MoveLocal from
    // 10 to 130 reads 50 here and 90 after the next frame.
    EXPECT_NEAR(k.read(o), k.start + (k.end - k.start) / 3, 1e-3f);
    Engine::Frame(0.1f);
    EXPECT_NEAR(k.read(o), k.start + (k.end - k.start) * 2 / 3, 1e-3f);
    EXPECT_EQ(seenAtCompletion, -1);
    EXPECT_TRUE(Tweens::IsTweening(o));
    Engine::Frame(0.1f);
    EXPECT_EQ(k.read(o), k.end);
    EXPECT_EQ(seenAtCompletion, k.end);
    ASSERT_EQ(updates.size(), 3u);
    // OnUpdate reports progress for property tweens, so 1 at the end, but the value itself for a
    // value tween. In the Value row it runs beside the callback given to Tweens::Value: read
    // depends on that one, the updates list on this one.
    EXPECT_EQ(updates.back(), std::string(k.name) == "Value" ? k.end : 1.f);
    EXPECT_FALSE(Tweens::IsTweening(o));
  }
}

TEST_F(TweenTest, MoveReachesAReferenceSpacePointUnderATransformedParent) {
  auto* parent = GameObject::Create("parent");
  parent->transform().anchoredPosition = {200, 100};
  parent->transform().localScale = {2, 2};
  parent->transform().localRotation = 90;
  auto* hand = GameObject::Create("hand", parent);
  // Places the hand at the origin of the reference space, not of its parent. The parent is
  // shifted, doubled and turned by 90 degrees, so a tween that wrote its target into the local
  // position would end elsewhere.
  hand->transform().SetPosition({0, 0});
  Tweens::Move(hand, {-300, 400}, 0.2f);
  Engine::Frame(0.1f);
  // Half of the way from (0, 0) to (-300, 400). The tolerance allows for rounding in the
  // conversion through the parent's transform.
  EXPECT_NEAR(hand->transform().position().x, -150, 1e-2f);
  EXPECT_NEAR(hand->transform().position().y, 200, 1e-2f);
  Engine::Frame(0.1f);
  EXPECT_NEAR(hand->transform().position().x, -300, 1e-2f);
  EXPECT_NEAR(hand->transform().position().y, 400, 1e-2f);
}

TEST_F(TweenTest, AlphaFadesTheCanvasGroupRatherThanTheGraphicAndStillCompletesWithNeither) {
  auto* body = GameObject::Create("body");
  auto* image = body->AddComponent<Swatch>();
  auto* group = body->AddComponent<CanvasGroup>();
  auto* bare = GameObject::Create("bare");
  int completions = 0;
  // The body has both a group and a graphic; only the group may fade, and the color keeps its
  // alpha of 1. The bare object has neither, so its tween has nothing to write but still has to
  // run its completion.
  Tweens::Alpha(body, 0.25f, 0.1f);
  Tweens::Alpha(bare, 0, 0.1f).OnComplete([&] { ++completions; });
  Engine::Frame(0.1f);
  EXPECT_EQ(group->alpha, 0.25f);
  EXPECT_EQ(image->color.a, 1.f);
  EXPECT_EQ(completions, 1) << "a fade with nothing to fade must not stall the flow waiting on it";
}

TEST_F(TweenTest, TheStartValueIsReadWhenTheDelayEnds) {
  auto* o = GameObject::Create("o");
  int updates = 0;
  Tweens::MoveLocal(o, {100, 0}, 0.2f).SetDelay(0.3f).OnUpdate([&](float) { ++updates; });
  Frames(2);
  EXPECT_EQ(updates, 0);
  EXPECT_EQ(o->transform().anchoredPosition, (Vec2{0, 0}));
  // Moved while the delay has 0.1 s to go. The delay ends in the next frame, which reads 50 as the
  // start and shows no progress yet.
  o->transform().anchoredPosition = {50, 0};
  Frames(1);
  EXPECT_NEAR(o->transform().anchoredPosition.x, 50, 1e-3f);
  Frames(1);
  // Halfway from 50 to 100. Had the start been read when the tween was made, this would be 50,
  // halfway from 0.
  EXPECT_NEAR(o->transform().anchoredPosition.x, 75, 1e-3f);
  Frames(1);
  EXPECT_EQ(o->transform().anchoredPosition.x, 100);
  EXPECT_EQ(Tweens::Count(), 0u);
}

TEST_F(TweenTest, DelayedCallsRunOnTheFirstFrameWhereTheirTimeHasPassed) {
  struct Case { float seconds; float delay; float dt; int frame; };
  // The delay adds to the call's own time: 0.2 s after a delay of 0.3 s is 0.5 s, the fifth frame
  // of 0.1 s. A time between two frames counts as passed at the later one, so 0.25 s runs in frame
  // 3.
  const Case cases[] = {
      {0, 0, 0.1f, 1},  // never at once: a 0 s call waits one frame
      {0.3f, 0, 0.1f, 3}, {0.25f, 0, 0.1f, 3}, {1, 0, 1 / 60.f, 60}, {0.2f, 0.3f, 0.1f, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.seconds << " s + " << c.delay << " s at " << c.dt);
    Engine::ResetAll();
    int64_t ranAt = -1;
    Tweens::DelayedCall(c.seconds, [&] { ranAt = Time::frameCount; }).SetDelay(c.delay);
    EXPECT_EQ(ranAt, -1);
    for (int i = 0; i < 100 && ranAt < 0; ++i) Engine::Frame(c.dt);
    EXPECT_EQ(ranAt, c.frame);
  }
}

TEST_F(TweenTest, GameTimeDrivesTweensUnlessTheyIgnoreTheTimeScale) {
  struct Case { float timeScale; bool ignore; int frame; };  // frame -1: never ends
  // At scale 2 a frame of 0.1 s counts as 0.2 s: 0.4 after two frames is short of 0.5, so the
  // tween ends in frame 3. At scale 0.5 it takes 10 frames. Rows that ignore the scale end in
  // frame 5 whatever it is.
  const Case cases[] = {{1, false, 5}, {0, false, -1}, {0, true, 5}, {2, false, 3}, {0.5f, false, 10}, {2, true, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.timeScale << (c.ignore ? " ignored" : ""));
    Engine::ResetAll();
    Time::timeScale = c.timeScale;
    float last = -1;
    int64_t doneAt = -1;
    Tweens::Value(nullptr, 0, 1, 0.5f, [&](float v) { last = v; })
        .SetIgnoreTimeScale(c.ignore)
        .OnComplete([&] { doneAt = Time::frameCount; });
    Frames(20);
    EXPECT_EQ(doneAt, c.frame);
    // At scale 0 the tween still reports its start value 0, so last has left its initial -1
    // although no time passes.
    EXPECT_EQ(last, c.frame < 0 ? 0.f : 1.f);
  }
}

TEST_F(TweenTest, CancellingRunsNoCompletionAndSparesOtherTargets) {
  struct Case { const char* name; std::function<void(GameObject*, TweenRef)> cancel; };
  const Case cases[] = {
      {"by id", [](GameObject*, TweenRef t) { Tweens::Cancel(t.id()); }},
      {"by target", [](GameObject* o, TweenRef) { Tweens::Cancel(o); }},
  };
  for (const Case& c : cases) {
    for (bool duringDelay : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.name << (duringDelay ? " during the delay" : ""));
      Engine::ResetAll();
      auto* o = GameObject::Create("o");
      auto* other = GameObject::Create("other");
      int done = 0, otherDone = 0, callDone = 0;
      TweenRef t = Tweens::Scale(o, {2, 2}, 0.3f).SetDelay(duringDelay ? 0.2f : 0).OnComplete([&] { ++done; });
      // Passing o ties the call to that object. Cancelling the scale tween by id leaves the call
      // to run; cancelling by target takes it along.
      Tweens::DelayedCall(0.3f, [&] { ++callDone; }, o);
      Tweens::Scale(other, {2, 2}, 0.3f).OnComplete([&] { ++otherDone; });
      Frames(1);
      // Without a delay the first of three frames has already moved the scale, and it has to stay
      // there: cancelling neither finishes the tween nor puts the old value back.
      Vec2 scaleAtCancel = o->transform().localScale;
      c.cancel(o, t);
      EXPECT_FALSE(t.valid());
      // Six frames in all, enough for the longest case: 0.2 s of delay plus 0.3 s would complete
      // in frame 5.
      Frames(5);
      EXPECT_EQ(done, 0);
      EXPECT_EQ(o->transform().localScale, scaleAtCancel);
      EXPECT_EQ(otherDone, 1);
      EXPECT_EQ(callDone, std::string(c.name) == "by id" ? 1 : 0) << "a target's delayed calls cancel with it";
      EXPECT_EQ(Tweens::Count(), 0u);
    }
  }
}

TEST_F(TweenTest, DestroyingTheTargetEndsItsTweensWithoutCompletion) {
  for (const KindCase& k : Kinds()) {
    SCOPED_TRACE(k.name);
    GameObject* o = Fresh(k);
    int done = 0, calls = 0, updates = 0;
    k.tween(o, 0.3f).OnComplete([&] { ++done; }).OnUpdate([&](float) { ++updates; });
    // Due in frame 2, the very frame that follows the destruction, so it shows that the call ends
    // with its object in time.
    Tweens::DelayedCall(0.2f, [&] { ++calls; }, o);
    Frames(1);
    auto handle = o->handle();
    GameObject::Destroy(o);
    Engine::Frame(0.1f);
    EXPECT_EQ(updates, 1) << "once marked for destruction the object is not animated any more";
    EXPECT_FALSE(handle);
    Frames(5);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Tweens::Count(), 0u);
  }
}

TEST_F(TweenTest, CompletionsMayStartAndCancelTweensInTheSameFrame) {
  auto* o = GameObject::Create("o");
  auto* other = GameObject::Create("other");
  std::vector<std::string> log;
  // Made first, so it completes first in the frame both end, and cancels the later one.
  Tweens::Scale(o, {2, 2}, 0.1f).OnComplete([&] {
    log.push_back("grow done");
    // Both tweens end in this frame, and the pass over them has not reached the second one yet.
    // The cancel must still keep its completion from running.
    Tweens::Cancel(other);
    for (int i = 0; i < 64; ++i) Tweens::DelayedCall(1, [] {});  // grows the list under the loop
    Tweens::Scale(o, {1, 1}, 0.2f).OnComplete([&] { log.push_back("shrink done"); });
  });
  Tweens::Scale(other, {3, 3}, 0.1f).OnComplete([&] { log.push_back("doomed done"); });
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"grow done"}));
  EXPECT_EQ(o->transform().localScale, (Vec2{2, 2})) << "a tween made during the pass starts next frame";
  Frames(1);
  // The shrink runs from 2 to 1 over two frames, so it stands at 1.5 after its first.
  EXPECT_NEAR(o->transform().localScale.x, 1.5f, 1e-5f);
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"grow done", "shrink done"}));
  EXPECT_EQ(o->transform().localScale, (Vec2{1, 1}));
}

TEST_F(TweenTest, CallbacksMayCancelOrReplaceTheirOwnTweenAndFailuresStayContained) {
  auto* o = GameObject::Create("o");
  int done = 0, replaced = 0;
  // Declared before the tween is made, so that the callback can capture it by reference. The
  // callback reads it only during a frame, when it has been assigned.
  TweenRef self;
  // Cancels itself from its last update, just before its completion would run.
  self = Tweens::Value(o, 0, 1, 0.2f, [&](float v) { if (v == 1) Tweens::Cancel(self.id()); })
             .OnComplete([&] { ++done; });
  TweenRef swapper = Tweens::Value(nullptr, 0, 1, 0.2f, [](float) {});
  // The callback replaces itself while it is running. The outer one runs in frame 1, the new one
  // in frame 2, where the 0.2 s are over, so the count ends at 1.
  swapper.OnUpdate([&](float) { swapper.OnUpdate([&](float) { ++replaced; }); });
  // Throws at every update. The exception must neither reach the test through Engine::Frame nor
  // keep this tween and the others from going on.
  Tweens::Value(nullptr, 0, 1, 0.2f, [](float) { throw std::runtime_error("boom"); }).OnComplete([&] { ++done; });
  Frames(3);
  EXPECT_EQ(done, 1) << "only the throwing tween completes; the self-cancelled one does not";
  EXPECT_EQ(replaced, 1) << "the replacement runs from the next frame, up to the end";
  EXPECT_EQ(Tweens::Count(), 0u);
}
