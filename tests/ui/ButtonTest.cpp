/*
 * Checks when a Button takes a click, how its listeners run, how it is found by handler name and
 * how it tints its image. The fixture holds one small tree, a popup with a CanvasGroup above a
 * body and a button, and a click counter. A test calls Build, changes the tree and then asks the
 * button directly or runs Engine::Frame to let the change show. The fixture's pointers are good
 * only until the next Engine::ResetAll, so the table tests reset and build anew for each case.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/backend/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

using namespace engine;

namespace {
class Buttons : public ::testing::Test {
 public:
  void SetUp() override { Engine::ResetAll(); }
  void TearDown() override { Engine::ResetAll(); }

  // popup (group) / body / button
  void Build() {
    popup = GameObject::Create("popup");
    group = popup->AddComponent<CanvasGroup>();
    auto* body = GameObject::Create("body", popup);
    auto* o = GameObject::Create("play", body);
    image = o->AddComponent<Image>();
    button = o->AddComponent<Button>();
    // Counts into the fixture, so clicks outlives the tree and must be set to 0 wherever a test
    // builds more than once.
    button->AddListener("HomeScene.OnPlay", [this] { ++clicks; });
  }

  GameObject* popup = nullptr;
  CanvasGroup* group = nullptr;
  Image* image = nullptr;
  Button* button = nullptr;
  int clicks = 0;
};
}  // namespace

TEST_F(Buttons, ClicksOnlyWhenItAndEveryGroupAboveAreInteractable) {
  struct Case {
    const char* what;
    std::function<void(Buttons&)> change;
    bool clicks;
  };
  const Case cases[] = {
      {"as built", [](Buttons&) {}, true},
      {"not interactable", [](Buttons& t) { t.button->interactable = false; }, false},
      {"group not interactable", [](Buttons& t) { t.group->interactable = false; }, false},
      {"disabled group does not gate",
       [](Buttons& t) {
         // The group is closed first and then disabled: its interactable stays false, yet the
         // click must pass because a disabled group has no say.
         t.group->interactable = false;
         t.group->SetEnabled(false);
       },
       true},
      {"group hidden but interactable", [](Buttons& t) { t.group->alpha = 0; }, true},
      {"button disabled", [](Buttons& t) { t.button->SetEnabled(false); }, false},
      {"popup inactive", [](Buttons& t) { t.popup->SetActive(false); }, false},
  };
  for (const Case& c : cases) {
    Engine::ResetAll();
    clicks = 0;
    Build();
    c.change(*this);
    EXPECT_EQ(button->IsInteractable(), c.clicks) << c.what;
    // Invoke and OnPointerClick must obey the same gate, so an open case counts 2 clicks and a
    // closed one 0; one path slipping past the gate would give 1.
    EXPECT_EQ(button->Invoke(), c.clicks) << c.what;
    PointerEvent click;
    button->OnPointerClick(click);
    EXPECT_EQ(clicks, c.clicks ? 2 : 0) << c.what;
  }
}

// The button remembers the groups above it; every change to the tree after it last looked
// must still gate or free it, at once and not only from the next frame.
TEST_F(Buttons, GatingFollowsChangesToTheTreeAfterTheButtonLooked) {
  struct Case {
    const char* what;
    std::function<void(Buttons&)> change;
    bool interactable;
  };
  const Case cases[] = {
      {"a closed group added above",
       [](Buttons& t) { t.button->gameObject()->parent()->AddComponent<CanvasGroup>()->interactable = false; }, false},
      {"moved under a closed group",
       [](Buttons& t) {
         auto* other = GameObject::Create("other");
         other->AddComponent<CanvasGroup>()->interactable = false;
         t.button->gameObject()->SetParent(other);
       },
       false},
      {"the closed group destroyed",
       [](Buttons& t) {
         t.group->interactable = false;
         // The button must be free right after Destroy, although the first check below comes
         // before another frame has run.
         GameObject::Destroy(t.group);
       },
       true},
      {"moved out from under the closed group",
       [](Buttons& t) {
         t.group->interactable = false;
         t.button->gameObject()->SetParent(nullptr);
       },
       true},
      {"an open group destroyed uncovers a closed one on the same object",
       [](Buttons& t) {
         // The popup now carries two groups, Build's open one and this closed one; once the open
         // one goes, the other must gate.
         t.popup->AddComponent<CanvasGroup>()->interactable = false;
         GameObject::Destroy(t.group);
       },
       false},
      {"the group closed without a change to the tree", [](Buttons& t) { t.group->interactable = false; }, false},
  };
  for (const Case& c : cases) {
    Engine::ResetAll();
    Build();
    // The frame and the question after it make the button look at its groups while all are open.
    // Without them nothing would be remembered yet, and a stale answer could not show.
    Engine::Frame(1 / 60.f);
    ASSERT_TRUE(button->IsInteractable()) << c.what;
    c.change(*this);
    EXPECT_EQ(button->IsInteractable(), c.interactable) << c.what << ", before the frame ends";
    Engine::Frame(1 / 60.f);
    EXPECT_EQ(button->IsInteractable(), c.interactable) << c.what;
    // The tint is compared only here, after a frame, while the answer to IsInteractable had to be
    // right before it.
    EXPECT_EQ(image->tint == button->disabledColor, !c.interactable) << c.what;
  }
}

TEST_F(Buttons, ListenersRunInOrderUnderTheirHandlerNames) {
  Build();
  std::vector<std::string> calls;
  // Drops Build's own listener, so the list of names holds just the two added here.
  button->RemoveAllListeners();
  button->AddListener("PopupGiftReward.OnCollect", [&] { calls.push_back("collect"); });
  button->AddListener("Sounds.OnClick", [&] { calls.push_back("sound"); });
  EXPECT_EQ(button->handlerNames(), (std::vector<std::string>{"PopupGiftReward.OnCollect", "Sounds.OnClick"}));
  EXPECT_TRUE(button->HasHandler("Sounds.OnClick"));
  EXPECT_FALSE(button->HasHandler("HomeScene.OnPlay"));
  button->Invoke();
  EXPECT_EQ(calls, (std::vector<std::string>{"collect", "sound"}));
}

TEST_F(Buttons, AListenerMayDestroyTheButtonOrChangeItsListeners) {
  Build();
  int later = 0;
  button->RemoveAllListeners();
  // Clears the list that Invoke is running through and destroys the button's ancestor, yet the
  // second listener must still be called.
  button->AddListener("PopupX.OnClose", [this] {
    button->RemoveAllListeners();
    GameObject::Destroy(popup);
  });
  button->AddListener("PopupX.OnCloseSound", [&] { ++later; });
  // Taken before the click, because the raw pointer can't be used once the frame has removed the
  // button; the handle then tests false.
  auto handle = button->handleAs<Button>();
  EXPECT_TRUE(button->Invoke());
  EXPECT_EQ(later, 1) << "the listeners of the click all run";
  Engine::Frame(1 / 60.f);
  EXPECT_FALSE(handle);
  EXPECT_TRUE(Button::All().empty());
}

TEST_F(Buttons, FindByHandlerPicksTheTopmostVisibleLiveButton) {
  Build();
  auto* cover = GameObject::Create("cover");
  auto* coverImage = cover->AddComponent<Image>();
  auto* second = cover->AddComponent<Button>();
  second->AddListener("HomeScene.OnPlay", [] {});
  EXPECT_EQ(Button::FindByHandler("HomeScene.OnPlay"), second) << "drawn later, so on top";
  // The image itself stays opaque, so only the group's alpha hides the button.
  coverImage->color.a = 1;
  cover->AddComponent<CanvasGroup>()->alpha = 0;
  EXPECT_EQ(Button::FindByHandler("HomeScene.OnPlay"), button) << "an invisible button is passed over";
  popup->SetActive(false);
  EXPECT_EQ(Button::FindByHandler("HomeScene.OnPlay"), nullptr);
  EXPECT_EQ(Button::FindByHandler("HomeScene.OnShare"), nullptr);
  // All still counts both buttons, the invisible one and the one under the inactive popup.
  EXPECT_EQ(Button::All().size(), 2u);
}

TEST_F(Buttons, TargetGraphicIsTintedWhileDisabledAndAfterAPress) {
  Build();
  image->color = Color::Rgb(255, 0, 0);
  Engine::Frame(1 / 60.f);
  EXPECT_EQ(image->tint, button->normalColor);
  button->Invoke();
  Engine::Frame(1 / 60.f);
  EXPECT_EQ(image->tint, button->pressedColor);
  // Ten frames are about 0.17 seconds, long enough for the pressed tint to end.
  for (int i = 0; i < 10; ++i) Engine::Frame(1 / 60.f);
  EXPECT_EQ(image->tint, button->normalColor);
  group->interactable = false;
  Engine::Frame(1 / 60.f);
  EXPECT_EQ(image->tint, button->disabledColor);
  EXPECT_EQ(image->color, Color::Rgb(255, 0, 0)) << "the colour itself is left alone";
  // The drawn colour is colour times tint, with alpha also scaled by the argument: red 1 gives the
  // tint's red, green 0 stays 0, and alpha is halved.
  Color drawn = image->DrawColor(0.5f);
  EXPECT_FLOAT_EQ(drawn.g, 0);
  EXPECT_FLOAT_EQ(drawn.r, button->disabledColor.r);
  EXPECT_FLOAT_EQ(drawn.a, button->disabledColor.a * 0.5f);
}
