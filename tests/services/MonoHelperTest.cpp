/*
 * Drives MonoHelper's one-shot and repeating coroutines frame by frame and counts how often their
 * callbacks run. A frame is a fixed 1/60 s, so 60 frames make one second of game time, and the
 * checks sit on either side of that border. Each coroutine is started on a Host component, whose
 * life bounds the coroutine's: stopping it, changing the scene or destroying the object ends the
 * calls.
 */
#include <gtest/gtest.h>

#include "engine/backend/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "services/MonoHelper.h"

using namespace engine;

namespace {
// Has no behaviour of its own; it only gives StartCoroutine a component to run on.
struct Host : Component {};

class Timed : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::ResetAll();
    // LoadScene needs a registered scene. This one builds nothing, so what remains after loading
    // it was carried over.
    SceneManager::Register("Empty", [] {});
  }
  void TearDown() override { Engine::ResetAll(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Engine::Frame(1 / 60.f);
  }
  Host* NewHost(const char* name = "host") { return GameObject::Create(name)->AddComponent<Host>(); }
};
}  // namespace

TEST_F(Timed, DoSomeThingOfZeroSecondsStillWaitsAFrame) {
  int calls = 0;
  NewHost()->StartCoroutine(MonoHelper::DoSomeThing(0, [&] { ++calls; }));
  EXPECT_EQ(calls, 0);
  Frames(1);
  EXPECT_EQ(calls, 1);
  Frames(5);
  EXPECT_EQ(calls, 1);
}

TEST_F(Timed, DoSomeThingWaitsScaledGameTimeAndToleratesNoCallback) {
  int calls = 0;
  Host* host = NewHost();
  host->StartCoroutine(MonoHelper::DoSomeThing(1, [&] { ++calls; }));
  auto noCallback = host->StartCoroutine(MonoHelper::DoSomeThing(1, nullptr));
  // 59 frames are about 0.98 s, just short of the delay; the next frame completes the second.
  Frames(59);
  EXPECT_EQ(calls, 0);
  Frames(1);
  EXPECT_EQ(calls, 1);
  // The handle is weak: a finished routine may already be released or still be held, and both
  // count as ended.
  EXPECT_TRUE(noCallback.expired() || noCallback.lock()->finished());

  Time::timeScale = 0;
  host->StartCoroutine(MonoHelper::DoSomeThing(1, [&] { ++calls; }));
  Frames(120);
  EXPECT_EQ(calls, 1) << "a paused game holds the delayed action";
}

TEST_F(Timed, DoEverySecondsTicksEachSecondUntilStopped) {
  int ticks = 0;
  Host* host = NewHost();
  auto tick = host->StartCoroutine(MonoHelper::DoEverySeconds([&] { ++ticks; }));
  Frames(59);
  EXPECT_EQ(ticks, 0) << "the first tick comes a second after the start";
  Frames(1);
  EXPECT_EQ(ticks, 1);
  Frames(120);
  EXPECT_EQ(ticks, 3);
  host->StopCoroutine(tick);
  Frames(120);
  EXPECT_EQ(ticks, 3);
}

TEST_F(Timed, DoEverySecondsLivesAcrossSceneChangesOnlyWithItsComponent) {
  int kept = 0, dropped = 0;
  Host* persistent = NewHost("manager");
  persistent->gameObject()->DontDestroyOnLoad();
  persistent->StartCoroutine(MonoHelper::DoEverySeconds([&] { ++kept; }));
  NewHost("screen")->StartCoroutine(MonoHelper::DoEverySeconds([&] { ++dropped; }));
  Frames(60);
  EXPECT_EQ(kept, 1);
  EXPECT_EQ(dropped, 1);

  SceneManager::LoadScene("Empty");
  // Two more seconds take `kept` from 1 to 3, while `dropped` stays at 1 because its host went
  // with the old scene.
  Frames(120);
  EXPECT_EQ(kept, 3);
  EXPECT_EQ(dropped, 1);

  GameObject::Destroy(persistent->gameObject());
  Frames(120);
  EXPECT_EQ(kept, 3);
}
