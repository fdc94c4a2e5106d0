#include <gtest/gtest.h>

#include <functional>

#include "TestScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"

using namespace engine;
using namespace input_test;

namespace {

// root (group, alpha 0.8) / popup (group) / row / "play": a raycast target with a button. A
// second root, "closed", holds a group that is half faded, shut and lets pointers through.
// Graphics, buttons and the pointer remember which groups are above them once they have looked;
// each case changes something after that first look.
class GroupsAfterAFirstLook : public EngineTest {
 public:
  void Build() {
    auto* root = MakeObject("root", {0, 0}, {1000, 1000});
    root->AddComponent<CanvasGroup>()->alpha = 0.8f;
    popup = MakeObject("popup", {0, 0}, {800, 800}, root);
    group = popup->AddComponent<CanvasGroup>();
    row = MakeObject("row", {0, 0}, {600, 200}, popup);
    play = MakeBox("play", {0, 0}, {200, 100}, row);
    button = play->AddComponent<Button>();
    button->AddListener("HomeScene.OnPlay", [this] { ++clicks; });
    closed = MakeObject("closed", {0, 0}, {1000, 1000});
    auto* shut = closed->AddComponent<CanvasGroup>();
    shut->alpha = 0.5f;
    shut->interactable = false;
    shut->blocksRaycasts = false;
  }

  void Tap(Vec2 p) {
    EventSystem::Get().PointerDown(p), Frame();
    EventSystem::Get().PointerUp(p), Frame();
  }

  GameObject *popup = nullptr, *row = nullptr, *play = nullptr, *closed = nullptr;
  CanvasGroup* group = nullptr;
  Button* button = nullptr;
  int clicks = 0;
};

using Scene = GroupsAfterAFirstLook;

struct Case {
  const char* name;
  std::function<void(Scene&)> change;
  float alpha;
  bool interactable;
  bool hit;
};

}  // namespace

TEST_F(GroupsAfterAFirstLook, AnswersFollowTheGroupsValuesAndTheTree) {
  const Case cases[] = {
      {"nothing changed", [](Scene&) {}, 0.8f, true, true},
      // The groups' values change without any change to the tree.
      {"faded", [](Scene& t) { t.group->alpha = 0.5f; }, 0.4f, true, true},
      {"shut", [](Scene& t) { t.group->interactable = false; }, 0.8f, false, true},
      {"lets pointers through", [](Scene& t) { t.group->blocksRaycasts = false; }, 0.8f, true, false},
      {"a faded, shut, see-through group disabled",
       [](Scene& t) {
         t.group->alpha = 0.5f;
         t.group->interactable = t.group->blocksRaycasts = false;
         t.group->SetEnabled(false);
       },
       0.8f, true, true},
      // The tree changes.
      {"moved under the closed group", [](Scene& t) { t.play->SetParent(t.closed); }, 0.5f, false, false},
      {"the row moved under the closed group", [](Scene& t) { t.row->SetParent(t.closed); }, 0.5f, false, false},
      {"moved out from under every group", [](Scene& t) { t.play->SetParent(nullptr); }, 1, true, true},
      {"a group added between",
       [](Scene& t) {
         auto* added = t.row->AddComponent<CanvasGroup>();
         added->alpha = 0.5f;
         added->interactable = false;
       },
       0.4f, false, true},
      {"a faded group destroyed",
       [](Scene& t) {
         t.group->alpha = 0.25f;
         GameObject::Destroy(t.group);
       },
       0.8f, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine::ResetAll();
    clicks = 0;
    Build();
    Tap({0, 0});  // the first look: drawn, asked and hit
    auto* graphic = play->GetComponent<Graphic>();
    ASSERT_FLOAT_EQ(graphic->InheritedAlpha(), 0.8f);
    ASSERT_TRUE(button->IsInteractable());
    ASSERT_EQ(EventSystem::Get().Raycast({0, 0}), play);
    ASSERT_EQ(clicks, 1);

    c.change(*this);
    EXPECT_FLOAT_EQ(graphic->InheritedAlpha(), c.alpha);
    EXPECT_EQ(button->IsInteractable(), c.interactable);
    EXPECT_EQ(EventSystem::Get().Raycast({0, 0}), c.hit ? play : nullptr);
    Tap({0, 0});
    EXPECT_EQ(clicks, 1 + (c.hit && c.interactable));
    EXPECT_FLOAT_EQ(graphic->InheritedAlpha(), c.alpha) << "after the frames";
  }
}
