/*
 * Checks in which frame a coroutine resumes and when it stops. The tests start routines on
 * components, step the engine by hand with a chosen frame length and compare frame numbers.
 * Routines report through a vector or counter of the caller, or through a shared log of steps.
 * Resetting the engine puts the frame count back to 0, so expected frames can be absolute; a test
 * that resets it again must also create its objects anew.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/backend/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"

using namespace engine;

namespace {

std::vector<std::string> steps;

// The frame number is part of the entry, so one comparison of the log checks both the order of the
// steps and their timing: "inner ends@2" means the step ran in frame 2.
void Mark(const std::string& what) { steps.push_back(what + "@" + std::to_string(Time::frameCount)); }

struct Host : Component {};

// Records the frame in which each wait of the list ends.
template <class Wait>
Routine AfterWait(Wait wait, std::vector<int64_t>* resumedAt) {
  co_await wait;
  resumedAt->push_back(Time::frameCount);
}

// Has no end of its own, so a count that stands still shows that something stopped it. The count
// rises only after a wait, so starting the routine adds nothing.
Routine EveryFrame(int* count) {
  for (;;) {
    co_await NextFrame{};
    ++*count;
  }
}

Routine Inner() {
  Mark("inner begins");
  co_await NextFrame{};
  co_await NextFrame{};
  Mark("inner ends");
}

Routine Outer() {
  Mark("outer begins");
  co_await Inner();
  Mark("outer resumes");
  co_await NextFrame{};
  Mark("outer ends");
}

struct SelfStopper : Component {
  // Must be stored before Run first resumes, because Run passes it to StopCoroutine. The wait at
  // the top of Run leaves the caller time for that.
  RoutineHandle self;
  bool stopAll = false;
  Routine Run() {
    co_await NextFrame{};
    Mark("stopping");
    if (stopAll)
      StopAllCoroutines();
    else
      StopCoroutine(self);
    Mark("runs on to its next wait");
    co_await NextFrame{};
    Mark("never");
  }
};

class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::ResetAll();
    steps.clear();
    host = GameObject::Create("host")->AddComponent<Host>();
  }
  void TearDown() override { Engine::ResetAll(); }
  static void Frames(int n, float dt = 0.1f) {
    for (int i = 0; i < n; ++i) Engine::Frame(dt);
  }
  // Runs frames until the routine has resumed, or gives up: the frame it resumed in, or -1.
  static int64_t FrameOfResume(const std::vector<int64_t>& resumedAt, float dt, int limit = 200) {
    for (int i = 0; i < limit && resumedAt.empty(); ++i) Engine::Frame(dt);
    return resumedAt.empty() ? -1 : resumedAt.front();
  }
  Host* host = nullptr;
};

}  // namespace

TEST_F(RoutineTest, WaitsOfNoTimeStillTakeAFrame) {
  struct Case { const char* name; std::function<Routine(std::vector<int64_t>*)> make; };
  const Case cases[] = {
      {"NextFrame", [](auto* r) { return AfterWait(NextFrame{}, r); }},
      {"WaitForSeconds 0", [](auto* r) { return AfterWait(WaitForSeconds{0}, r); }},
      {"WaitForSecondsRealtime 0", [](auto* r) { return AfterWait(WaitForSecondsRealtime{0}, r); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int64_t> resumedAt;
    // Moves the frame count away from 0, so the expectation is relative to the start: the first
    // case starts in frame 2 and must resume in frame 3.
    Frames(2);
    int64_t startedIn = Time::frameCount;
    host->StartCoroutine(c.make(&resumedAt));
    EXPECT_TRUE(resumedAt.empty()) << "starting runs only up to the first wait";
    EXPECT_EQ(FrameOfResume(resumedAt, 0.1f), startedIn + 1);
  }
}

TEST_F(RoutineTest, TimedWaitsResumeOnTheFirstFrameWhereThatMuchTimeHasPassed) {
  struct Case { float timeScale; bool realtime; float dt; float seconds; int64_t frame; };  // -1: never
  // The expected frame is the first whose summed time reaches the wait: for 0.25 s at 0.1 s, two
  // frames give 0.2 and three give 0.3, so 3. At scale 2 a frame counts 0.2 s, so 0.4 s takes 2
  // frames. Sixty float steps of 1/60 need not sum to exactly 1, yet that wait has to end in frame
  // 60.
  const Case cases[] = {
      {1, false, 0.1f, 0.3f, 3},     {1, false, 0.1f, 0.25f, 3},  {1, false, 0.25f, 0.5f, 2},
      {1, false, 0.4f, 1, 3},        {1, false, 1 / 60.f, 1, 60}, {1, false, 0.5f, 0.1f, 1},
      {2, false, 0.1f, 0.4f, 2},     {0.5f, false, 0.1f, 0.2f, 4},
      {0, false, 0.1f, 0.3f, -1},    // game time stands still at time scale 0 ...
      {0, true, 0.1f, 0.3f, 3},      // ... while realtime waits go on
      {0.5f, true, 0.1f, 0.2f, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.timeScale << (c.realtime ? " realtime " : " game ")
                                    << c.seconds << " s at " << c.dt);
    // A row that expects -1 leaves its routine waiting with a pointer to a vector that is gone
    // once the row ends, so the reset has to come before another frame runs.
    Engine::ResetAll();
    host = GameObject::Create("host")->AddComponent<Host>();
    Time::timeScale = c.timeScale;
    std::vector<int64_t> resumedAt;
    if (c.realtime)
      host->StartCoroutine(AfterWait(WaitForSecondsRealtime{c.seconds}, &resumedAt));
    else
      host->StartCoroutine(AfterWait(WaitForSeconds{c.seconds}, &resumedAt));
    EXPECT_EQ(FrameOfResume(resumedAt, c.dt), c.frame);
  }
}

TEST_F(RoutineTest, RoutinesStopForGoodWhenTheirComponentStopsBeingLive) {
  struct Case { const char* name; std::function<void(GameObject* parent, GameObject* object, Component* c)> act; };
  const Case cases[] = {
      {"object deactivated", [](GameObject*, GameObject* o, Component*) { o->SetActive(false); }},
      {"parent deactivated", [](GameObject* p, GameObject*, Component*) { p->SetActive(false); }},
      {"component disabled", [](GameObject*, GameObject*, Component* c) { c->SetEnabled(false); }},
      {"object destroyed", [](GameObject*, GameObject* o, Component*) { GameObject::Destroy(o); }},
      {"parent destroyed", [](GameObject* p, GameObject*, Component*) { GameObject::Destroy(p); }},
      {"component destroyed", [](GameObject*, GameObject*, Component* c) { GameObject::Destroy(c); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::ResetAll();
    auto* parent = GameObject::Create("parent");
    auto* object = GameObject::Create("object", parent);
    auto* component = object->AddComponent<Host>();
    int resumes = 0;
    component->StartCoroutine(EveryFrame(&resumes));
    Frames(1);
    ASSERT_EQ(resumes, 1);
    // Tells, after the next frame, whether the component survived. The raw pointers may be used
    // again below only if it did.
    auto alive = component->handle();
    c.act(parent, object, component);
    Frames(1);
    EXPECT_EQ(resumes, 1) << "a component on its way out runs no further step";
    EXPECT_EQ(Routines::Count(), 0u);
    if (!alive) continue;
    // Switches all three back on, whichever one the case had switched off. A routine that was
    // merely paused would then count up to 4 in the three frames.
    parent->SetActive(true);
    object->SetActive(true);
    component->SetEnabled(true);
    Frames(3);
    EXPECT_EQ(resumes, 1) << "live again, but the routine stays stopped";
  }
}

TEST_F(RoutineTest, AwaitingARoutineRunsItAtOnceAndResumesInTheFrameItEnds) {
  host->StartCoroutine(Outer());
  EXPECT_EQ(steps, (std::vector<std::string>{"outer begins@0", "inner begins@0"}));
  // Inner resumes in frames 1 and 2 and ends there; Outer goes on in that same frame, waits once
  // more and ends in frame 3.
  Frames(4);
  EXPECT_EQ(steps, (std::vector<std::string>{"outer begins@0", "inner begins@0", "inner ends@2",
                                             "outer resumes@2", "outer ends@3"}));
  EXPECT_EQ(Routines::Count(), 0u);
}

TEST_F(RoutineTest, StoppingTheOuterRoutineStopsTheOneItAwaits) {
  RoutineHandle outer = host->StartCoroutine(Outer());
  Frames(1);
  host->StopCoroutine(outer);
  Frames(3);
  EXPECT_EQ(steps, (std::vector<std::string>{"outer begins@0", "inner begins@0"}));
  EXPECT_EQ(Routines::Count(), 0u);
}

TEST_F(RoutineTest, ARoutineThatStopsItselfEndsAtItsNextWait) {
  for (bool stopAll : {false, true}) {
    SCOPED_TRACE(stopAll ? "StopAllCoroutines" : "StopCoroutine");
    Engine::ResetAll();
    steps.clear();
    auto* stopper = GameObject::Create("stopper")->AddComponent<SelfStopper>();
    stopper->stopAll = stopAll;
    stopper->self = stopper->StartCoroutine(stopper->Run());
    // Frame 1 runs the stop and the step after it, since stopping does not interrupt code that is
    // already running. Frames 2 and 3 would log "never" if the last wait were still resumed.
    Frames(3);
    EXPECT_EQ(steps, (std::vector<std::string>{"stopping@1", "runs on to its next wait@1"}));
    EXPECT_EQ(Routines::Count(), 0u);
    EXPECT_TRUE(stopper->self.expired()) << "its frame is released once it has handed back control";
  }
}

TEST_F(RoutineTest, EndOfFrameWaitsResumeAfterTheFramesTweens) {
  struct Probe : Component {
    Routine Run() {
      co_await NextFrame{};
      // Duration 0 still needs a pass of the tweens: made in frame 1, this one sets the scale in
      // frame 2. The two end-of-frame waits read the scale before and after that.
      Tweens::Scale(gameObject(), {2, 2}, 0);
      co_await WaitForEndOfFrame{};
      Mark("end of frame at scale " + std::to_string(static_cast<int>(gameObject()->transform().localScale.x)));
      co_await WaitForEndOfFrame{};
      Mark("next end of frame at scale " + std::to_string(static_cast<int>(gameObject()->transform().localScale.x)));
    }
  };
  auto* probe = GameObject::Create("probe")->AddComponent<Probe>();
  probe->StartCoroutine(probe->Run());
  Frames(3);
  // A tween made at step 7 starts on the following frame, so the first end of frame sees scale 1.
  EXPECT_EQ(steps, (std::vector<std::string>{"end of frame at scale 1@1", "next end of frame at scale 2@2"}));
}
