/*
 * Checks the order in which the engine calls component callbacks, and which objects survive a
 * scene load. Most cases attach components that append "id.Callback" strings to one shared log,
 * run the engine a frame at a time, then compare the whole log, so a missing, extra or misplaced
 * call fails. The log is cleared between steps so that each comparison covers one step. The
 * remaining cases look at flags, counters or lookups by name instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/backend/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

using namespace engine;

namespace {
std::vector<std::string> events;

struct Recorder : Component {
  std::string id;
  explicit Recorder(std::string i) : id(std::move(i)) {}
  void Awake() override { events.push_back(id + ".Awake"); }
  void OnEnable() override { events.push_back(id + ".OnEnable"); }
  void Start() override { events.push_back(id + ".Start"); }
  void Update() override { events.push_back(id + ".Update"); }
  void OnDisable() override { events.push_back(id + ".OnDisable"); }
  void OnDestroy() override { events.push_back(id + ".OnDestroy"); }
};

class Lifecycle : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset comes before the clear, so callbacks that log during it cannot leak into the case.
    Engine::ResetAll();
    events.clear();
  }
  void TearDown() override { Engine::ResetAll(); }
};
}  // namespace

TEST_F(Lifecycle, StepsRunInOrderAcrossCreationStartUpdateAndDestruction) {
  auto* a = GameObject::Create("a");
  a->AddComponent<Recorder>("a");
  auto* b = GameObject::Create("b", a);
  b->AddComponent<Recorder>("b");
  // No frame has run yet: Awake and OnEnable happen inside AddComponent, while Start waits for the
  // next frame.
  EXPECT_EQ(events, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
  events.clear();
  Engine::Frame(1 / 60.f);
  EXPECT_EQ(events, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update"}));
  events.clear();
  // Only the parent is destroyed; b goes with it as its child, after a's own callbacks.
  GameObject::Destroy(a);
  EXPECT_NE(a->handle().get(), nullptr) << "destruction waits for the end of the frame";
  // Taken while b still exists, because the raw pointer must not be used after the frame that
  // destroys it. The handle then tests false.
  auto handle = b->handle();
  Engine::Frame(1 / 60.f);
  EXPECT_EQ(events, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy", "b.OnDisable", "b.OnDestroy"}));
  EXPECT_FALSE(handle);
}

TEST_F(Lifecycle, InactiveObjectsWakeAtFirstActivationAndDeactivationDisables) {
  auto* parent = GameObject::Create("p");
  // Deactivated before the child exists, so c is inactive through its parent from the start and
  // adding the recorder logs nothing.
  parent->SetActive(false);
  auto* child = GameObject::Create("c", parent);
  child->AddComponent<Recorder>("c");
  Engine::Frame(1 / 60.f);
  EXPECT_TRUE(events.empty());
  parent->SetActive(true);
  EXPECT_EQ(events, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  events.clear();
  Engine::Frame(1 / 60.f);
  EXPECT_EQ(events, (std::vector<std::string>{"c.Start", "c.Update"}));
  events.clear();
  parent->SetActive(false);
  Engine::Frame(1 / 60.f);
  parent->SetActive(true);
  EXPECT_EQ(events, (std::vector<std::string>{"c.OnDisable", "c.OnEnable"})) << "Awake and Start run once";
}

TEST_F(Lifecycle, TemplatesWakeOnlyOnceTheirTreeIsBuilt) {
  // Added before "inner" is created, so an Awake run directly by AddComponent would find no child
  // and leave the flag false.
  struct FindsChild : Component {
    bool found = false;
    void Awake() override { found = gameObject()->Child("inner") != nullptr; }
  };
  Prefabs::Register("Prefabs/Test", [](GameObject* parent) {
    auto* root = GameObject::Create("outer", parent);
    root->AddComponent<FindsChild>();
    GameObject::Create("inner", root);
    return root;
  });
  auto* made = Prefabs::Instantiate("Prefabs/Test");
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->GetComponent<FindsChild>()->found);
  EXPECT_EQ(Prefabs::Instantiate("Prefabs/Missing"), nullptr);
}

TEST_F(Lifecycle, SceneLoadKeepsOnlySurvivors) {
  SceneManager::Register("One", [] { GameObject::Create("scene-object"); });
  SceneManager::Register("Two", [] { GameObject::Create("other-object"); });
  ASSERT_TRUE(SceneManager::LoadScene("One"));
  Engine::Frame(1 / 60.f);
  auto* keeper = GameObject::Create("keeper");
  keeper->DontDestroyOnLoad();
  SceneManager::LoadScene("Two");
  Engine::Frame(1 / 60.f);
  EXPECT_EQ(GameObject::Find("scene-object"), nullptr);
  EXPECT_NE(GameObject::Find("keeper"), nullptr);
  EXPECT_NE(GameObject::Find("other-object"), nullptr);
  EXPECT_EQ(SceneManager::ActiveScene(), "Two");
  EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
}

// Start runs in creation order however the components were enabled; one enabled by a Start
// starts in the same pass when it was created after the one starting, else in the next frame.
TEST_F(Lifecycle, StartsFollowCreationOrderWhateverTheOrderOfEnabling) {
  // Logs its own Start before enabling the others, so their OnEnable entries follow "b.Start".
  struct Enabler : Recorder {
    using Recorder::Recorder;
    std::vector<Component*> enables;
    void Start() override {
      Recorder::Start();
      for (Component* c : enables) c->SetEnabled(true);
    }
  };
  auto* o = GameObject::Create("o");
  auto* a = o->AddComponent<Recorder>("a");
  auto* b = o->AddComponent<Enabler>("b");
  auto* c = o->AddComponent<Recorder>("c");
  auto* d = o->AddComponent<Recorder>("d");
  for (Component* x : std::vector<Component*>{a, b, c, d}) x->SetEnabled(false);
  b->enables = {a, d};  // a behind the pass, d ahead of it
  // With all four disabled, this frame starts none of them.
  Engine::Frame(1 / 60.f);
  events.clear();
  // Enabled in the reverse of creation order, yet b must start before c.
  c->SetEnabled(true);
  b->SetEnabled(true);
  events.clear();
  Engine::Frame(1 / 60.f);
  // b.Start enables a and d at once. The pass then goes on to c and d; a lies behind it, so it
  // gets neither Start nor Update in this frame.
  EXPECT_EQ(events, (std::vector<std::string>{"b.Start", "a.OnEnable", "d.OnEnable", "c.Start", "d.Start", "b.Update",
                                              "c.Update", "d.Update"}));
  events.clear();
  Engine::Frame(1 / 60.f);
  EXPECT_EQ(events, (std::vector<std::string>{"a.Start", "a.Update", "b.Update", "c.Update", "d.Update"}));
}

// Components whose class has no Update are left out of the frame; a subclass that adds one is
// called every frame, as is one created during an Update from the next frame on.
TEST_F(Lifecycle, UpdatesReachEveryClassThatHasOneEveryFrame) {
  struct Quiet : Component {};
  // Derives from a class without Update and shares an object with it, so skipping Quiet must not
  // also skip this subclass.
  struct Counter : Quiet {
    int* updates;
    explicit Counter(int* u) : updates(u) {}
    void Update() override { ++*updates; }
  };
  struct Spawner : Component {
    int* updates;
    bool spawned = false;
    explicit Spawner(int* u) : updates(u) {}
    void Update() override {
      // The exchange returns the old flag while setting it, so only the first Update spawns a
      // counter.
      if (!std::exchange(spawned, true)) gameObject()->AddComponent<Counter>(updates);
    }
  };
  int counted = 0, spawnedUpdates = 0;
  auto* o = GameObject::Create("o");
  o->AddComponent<Quiet>();
  o->AddComponent<Counter>(&counted);
  o->AddComponent<Quiet>();
  o->AddComponent<Spawner>(&spawnedUpdates);
  for (int frame = 0; frame < 4; ++frame) Engine::Frame(1 / 60.f);
  EXPECT_EQ(counted, 4);
  EXPECT_EQ(spawnedUpdates, 3) << "created in the first frame's Update, updated from the second on";
}
