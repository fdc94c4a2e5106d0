// When the next frame is due: what an idle window sleeps until. Reported too late, a timer,
// a delayed popup or a countdown waits for the player to move the mouse; too early, the window
// wakes for nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/Engine.h"
#include "engine/backend/IdleSchedule.h"
#include "engine/core/FrameRequests.h"
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/platform/FakeHttpClient.h"
#include "engine/platform/Http.h"
#include "engine/ui/EventSystem.h"

using namespace engine;

namespace {

constexpr double kNever = std::numeric_limits<double>::infinity();

struct Host : Component {};

// Counts its wakes, so a test sees in which frame a waiter acted.
struct Counter {
  int acted = 0;
};

Routine WaitGame(float seconds, Counter* c) {
  co_await WaitForSeconds{seconds};
  ++c->acted;
}
Routine WaitReal(float seconds, Counter* c) {
  co_await WaitForSecondsRealtime{seconds};
  ++c->acted;
}
Routine WaitFrame(Counter* c) {
  co_await NextFrame{};
  ++c->acted;
}
Routine WaitFlag(const bool* flag, Counter* c) {
  co_await WaitUntil{[flag] { return *flag; }};
  ++c->acted;
}

// A per-frame step that counts game time itself, as a generator waiting to deal a piece does.
struct Countdown : Component {
  float left = 0.4f;
  Counter* counter = nullptr;
  void Update() override {
    if (left <= 0) return;
    left -= Time::deltaTime;
    if (left <= 1e-6f) ++counter->acted;
    else FrameRequests::AfterGameSeconds(left);
  }
};

class FrameDue : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::ResetAll();
    host = GameObject::Create("host")->AddComponent<Host>();
    Engine::Frame(1 / 60.f);  // the host starts
  }
  void TearDown() override { Engine::ResetAll(); }

 public:  // for the cases' set-up functions
  Host* host = nullptr;
  Counter counter;
  bool flag = false;
};

struct DueCase {
  std::string name;
  float timeScale;
  std::function<void(FrameDue&)> make;
  double expected;  // real seconds
};
void PrintTo(const DueCase& c, std::ostream* os) { *os << c.name; }

class FrameDueCases : public FrameDue, public ::testing::WithParamInterface<DueCase> {};

TEST_P(FrameDueCases, IsTheEarliestWaiter) {
  Time::timeScale = GetParam().timeScale;
  GetParam().make(*this);
  const double due = FrameRequests::SecondsUntilDue();
  if (std::isinf(GetParam().expected)) EXPECT_TRUE(std::isinf(due)) << due;
  else EXPECT_NEAR(due, GetParam().expected, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Waiters, FrameDueCases,
    ::testing::Values(
        DueCase{"nothing", 1, [](FrameDue&) {}, kNever},
        DueCase{"game seconds", 1, [](FrameDue& t) { t.host->StartCoroutine(WaitGame(1.5f, &t.counter)); }, 1.5},
        DueCase{"game seconds at half speed", 0.5f,
                [](FrameDue& t) { t.host->StartCoroutine(WaitGame(1.5f, &t.counter)); }, 3},
        DueCase{"game seconds on a stopped clock", 0,
                [](FrameDue& t) { t.host->StartCoroutine(WaitGame(1.5f, &t.counter)); }, kNever},
        DueCase{"real seconds on a stopped clock", 0,
                [](FrameDue& t) { t.host->StartCoroutine(WaitReal(2, &t.counter)); }, 2},
        DueCase{"next frame", 1, [](FrameDue& t) { t.host->StartCoroutine(WaitFrame(&t.counter)); }, 0},
        DueCase{"a predicate", 1, [](FrameDue& t) { t.host->StartCoroutine(WaitFlag(&t.flag, &t.counter)); }, 0},
        DueCase{"a moving tween", 1, [](FrameDue& t) { Tweens::MoveLocal(t.host->gameObject(), {5, 5}, 1); }, 0},
        DueCase{"a tween in its delay", 1,
                [](FrameDue& t) { Tweens::MoveLocal(t.host->gameObject(), {5, 5}, 1).SetDelay(2); }, 2},
        DueCase{"a delayed call", 1, [](FrameDue&) { Tweens::DelayedCall(3, [] {}); }, 3},
        DueCase{"a delayed call on real time", 0.5f,
                [](FrameDue&) { Tweens::DelayedCall(3, [] {}).SetIgnoreTimeScale(); }, 3},
        DueCase{"a component's request", 1, [](FrameDue&) { FrameRequests::AfterGameSeconds(0.4); }, 0.4},
        DueCase{"the soonest of several", 1,
                [](FrameDue& t) {
                  t.host->StartCoroutine(WaitGame(1.5f, &t.counter));
                  Tweens::DelayedCall(0.7f, [] {});
                  FrameRequests::AfterRealSeconds(0.9);
                },
                0.7}));

// Sleeping exactly as long as reported and then running one frame of that length is enough
// for every kind of waiter to act; no frame in between is needed.
TEST_F(FrameDue, AFrameAsLongAsTheWaitIsEnoughForEachWaiterToAct) {
  struct Waiter {
    std::string name;
    std::function<void(FrameDue&)> make;
  };
  const std::vector<Waiter> waiters = {
      {"game seconds", [](FrameDue& t) { t.host->StartCoroutine(WaitGame(0.7f, &t.counter)); }},
      {"real seconds", [](FrameDue& t) { t.host->StartCoroutine(WaitReal(0.3f, &t.counter)); }},
      {"a delayed call", [](FrameDue& t) { Tweens::DelayedCall(1.1f, [&t] { ++t.counter.acted; }); }},
      {"a tween's delay",
       [](FrameDue& t) {
         Tweens::MoveLocal(t.host->gameObject(), {5, 5}, 0.5f).SetDelay(0.9f).OnUpdate([&t](float) {
           if (t.counter.acted == 0) ++t.counter.acted;
         });
       }},
      {"a counting component",
       [](FrameDue& t) {
         auto* c = GameObject::Create("countdown")->AddComponent<Countdown>();
         c->counter = &t.counter;
       }},
  };
  for (const Waiter& w : waiters) {
    SCOPED_TRACE(w.name);
    SetUp();
    counter = {};
    w.make(*this);
    Engine::Frame(1 / 60.f);  // the waiter is made and counts its first frame
    int frames = 0;
    while (counter.acted == 0 && frames < 10) {
      const double due = FrameRequests::SecondsUntilDue();
      ASSERT_FALSE(std::isinf(due));
      ASSERT_GT(due, 0) << "nothing moves yet, so the window may sleep";
      Engine::Frame(static_cast<float>(due));
      ++frames;
    }
    EXPECT_EQ(frames, 1) << "the waiter acted only after " << frames << " sleeps";
    TearDown();
  }
}

// The window's loop: full rate while anything happens, then a sleep no longer than the
// earliest waiter or the longest wait.
TEST_F(FrameDue, AWindowSleepsOnlyOnceQuietAndNeverPastAWaiter) {
  IdleSchedule idle;
  for (int i = 0; i < IdleSchedule::kSettleFrames; ++i) {
    EXPECT_EQ(idle.WaitSeconds(), 0) << "after " << i << " quiet frames";
    idle.FrameDone(false);
  }
  EXPECT_EQ(idle.WaitSeconds(), IdleSchedule::kLongestWait) << "nothing waits: the longest sleep";

  host->StartCoroutine(WaitGame(0.1f, &counter));
  EXPECT_NEAR(idle.WaitSeconds(), 0.1, 1e-4) << "a routine due sooner";

  idle.FrameDone(true);
  EXPECT_EQ(idle.WaitSeconds(), 0) << "a frame with input or a new picture";
  for (int i = 0; i < IdleSchedule::kSettleFrames; ++i) idle.FrameDone(false);
  EXPECT_GT(idle.WaitSeconds(), 0);

  EventSystem::Get().PointerDown({0, 0});
  Engine::Frame(1 / 60.f);
  EXPECT_EQ(idle.WaitSeconds(), 0) << "a finger held on the screen";
  EventSystem::Get().PointerUp({0, 0});
  Engine::Frame(1 / 60.f);

  auto client = std::make_unique<FakeHttpClient>();
  FakeHttpClient* fake = client.get();
  Http::SetClient(std::move(client));
  HttpRequest request;
  request.url = "http://127.0.0.1:1/x";
  Http::Send(request, [](const HttpResponse&) {});
  ASSERT_EQ(fake->InFlight(), 1u);
  EXPECT_EQ(idle.WaitSeconds(), 0) << "a reply is awaited";
}

}  // namespace
