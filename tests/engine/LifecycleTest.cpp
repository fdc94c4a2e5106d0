#include <gtest/gtest.h>

#include <string>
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
  EXPECT_EQ(events, (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
  events.clear();
  Engine::Frame(1 / 60.f);
  EXPECT_EQ(events, (std::vector<std::string>{"a.Start", "b.Start", "a.Update", "b.Update"}));
  events.clear();
  GameObject::Destroy(a);
  EXPECT_NE(a->handle().get(), nullptr) << "destruction waits for the end of the frame";
  auto handle = b->handle();
  Engine::Frame(1 / 60.f);
  EXPECT_EQ(events, (std::vector<std::string>{"a.OnDisable", "a.OnDestroy", "b.OnDisable", "b.OnDestroy"}));
  EXPECT_FALSE(handle);
}

TEST_F(Lifecycle, InactiveObjectsWakeAtFirstActivationAndDeactivationDisables) {
  auto* parent = GameObject::Create("p");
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
