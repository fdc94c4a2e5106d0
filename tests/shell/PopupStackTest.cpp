#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/backend/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "shell/GameStatics.h"
#include "shell/Popups.h"

using engine::GameObject;
using shell::GameStatics;
using shell::Popups;

namespace {

// A popup without animations: the base steps only, counting how often it is shown.
struct PlainPopup : Popups {
  int appeared = 0;
  void NextStep(std::any) override {}
  const char* ClassName() const override { return "PlainPopup"; }
  void Appear() override {
    ++appeared;
    // The base step comes after the count, and the call is virtual, so a popup shown again by the
    // closing of another is counted too.
    Popups::Appear();
  }
};

class PopupStackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::ResetAll();
    engine::Engine::ResetAll();
    a = Make("A");
    b = Make("B");
  }
  void TearDown() override { engine::Engine::ResetAll(); }

  static PlainPopup* Make(const char* name) {
    GameObject* o = GameObject::Create(name);
    auto* p = o->AddComponent<PlainPopup>();
    p->Root = o->AddComponent<engine::CanvasGroup>();
    return p;
  }
  // A copy, ordered from the first popup opened to the last: A then B gives {a, b}.
  static std::vector<Popups*> Stack() { return Popups::StackedPopups(); }

  PlainPopup* a = nullptr;
  PlainPopup* b = nullptr;
};

TEST_F(PopupStackTest, ClosingTheTopShowsTheOneBeneathWithoutStackingItTwice) {
  a->Appear();
  b->Appear();
  b->Disappear();
  EXPECT_EQ(Stack(), std::vector<Popups*>{a});
  // One call is the test's own and the second comes from closing B. That second Appear must not
  // append A again, or the stack would read {a, a}.
  EXPECT_EQ(a->appeared, 2);
  EXPECT_FALSE(Popups::StackIgnore);
  EXPECT_EQ(a->Root->alpha, 1);
  EXPECT_EQ(b->Root->alpha, 0);
  EXPECT_FALSE(b->Root->blocksRaycasts);
}

// Disappear leaves A hidden and consumes the flag; Disable shows A again and keeps it.
TEST_F(PopupStackTest, DisappearIgnoreNextAppearAgainstDisable) {
  for (bool disable : {false, true}) {
    SCOPED_TRACE(disable ? "Disable" : "Disappear");
    // SetUp does not run between the two passes, so the stack and the counter are put back by
    // hand.
    Popups::Stacks.clear();
    a->appeared = 0;
    a->Appear();
    b->Appear();
    Popups::DisappearIgnoreNextAppear = true;
    disable ? b->Disable() : b->Disappear();
    EXPECT_EQ(Stack(), std::vector<Popups*>{a});
    EXPECT_EQ(a->appeared, disable ? 2 : 1);
    EXPECT_EQ(Popups::DisappearIgnoreNextAppear, disable);
    // After Disable the flag is still set, so the test clears it itself.
    Popups::DisappearIgnoreNextAppear = false;
  }
}

// DisappearIgnore empties the stack, StackIgnore skips one operation, for both ways of closing.
TEST_F(PopupStackTest, SkipFlagsOfTheClosingSteps) {
  for (bool disable : {false, true}) {
    SCOPED_TRACE(disable ? "Disable" : "Disappear");
    Popups::Stacks.clear();
    a->Appear();
    b->Appear();
    // With A and B open, closing B under this flag drops A from the stack as well, and the flag is
    // used up.
    Popups::DisappearIgnore = true;
    disable ? b->Disable() : b->Disappear();
    EXPECT_TRUE(Stack().empty());
    EXPECT_FALSE(Popups::DisappearIgnore);

    a->Appear();
    b->Appear();
    // Set only after both popups are open, because Appear consumes this flag too. B then stays
    // listed although it is closed.
    Popups::StackIgnore = true;
    disable ? b->Disable() : b->Disappear();
    EXPECT_EQ(Stack(), (std::vector<Popups*>{a, b}));
    EXPECT_FALSE(Popups::StackIgnore);
    EXPECT_FALSE(Popups::IsShowed);
  }
}

TEST_F(PopupStackTest, StackIgnoreSkipsOneAppend) {
  Popups::StackIgnore = true;
  a->Appear();
  EXPECT_TRUE(Stack().empty());
  EXPECT_TRUE(Popups::IsShowed);
  // The first call used the flag up, so this one appends A as usual.
  a->Appear();
  EXPECT_EQ(Stack(), std::vector<Popups*>{a});
}

TEST_F(PopupStackTest, DestroyedPopupResetsTheStackOnlyOnceTheSceneHasSetIt) {
  a->Appear();
  GameObject::Destroy(b->gameObject());
  engine::Engine::Frame(0.016f);
  EXPECT_EQ(Stack(), std::vector<Popups*>{a});  // the stack was never set for this scene

  // A scene load seen by a live popup sets the stack; a destruction then clears everything.
  engine::SceneManager::Register("Empty", [] {});
  GameObject* keep = a->gameObject();
  // A has to survive the scene load, since it is the live popup that notices it.
  keep->DontDestroyOnLoad();
  Popups::StackIgnore = true;
  engine::SceneManager::LoadScene("Empty");
  engine::Engine::Frame(0.016f);
  EXPECT_TRUE(Popups::_isSetStacks);
  EXPECT_FALSE(Popups::StackIgnore);
  EXPECT_TRUE(Stack().empty());

  a->Appear();
  // Destroying C uses up this flag, which leaves the stack with A in place.
  Popups::DestroyIgnore = true;
  PlainPopup* c = Make("C");
  GameObject::Destroy(c->gameObject());
  engine::Engine::Frame(0.016f);
  EXPECT_FALSE(Popups::DestroyIgnore);
  EXPECT_EQ(Stack(), std::vector<Popups*>{a});

  // Set to true so that the check below can tell that the destruction put it back to false.
  GameStatics::IsAnimating = true;
  GameObject::Destroy(keep);
  engine::Engine::Frame(0.016f);
  EXPECT_TRUE(Stack().empty());
  EXPECT_FALSE(Popups::_isSetStacks);
  EXPECT_FALSE(GameStatics::IsAnimating);
  EXPECT_FALSE(Popups::IsShowed);
}

// Popups made early (with their screen) and late (on first use) share a layer: whichever was made
// first, the top of the stack draws over the ones beneath, and so takes the touches there.
TEST_F(PopupStackTest, TheTopOfTheStackIsDrawnOverThePopupsBeneathItsLayer) {
  GameObject* layer = GameObject::Create("Layer");
  a->gameObject()->SetParent(layer);
  b->gameObject()->SetParent(layer);
  const auto drawnAfter = [](Popups* top, Popups* beneath) {
    const auto order = engine::Canvas::DrawOrder();
    return std::find(order.begin(), order.end(), top->gameObject()) >
           std::find(order.begin(), order.end(), beneath->gameObject());
  };
  b->Appear();
  a->Appear();
  EXPECT_EQ(Stack(), (std::vector<Popups*>{b, a}));
  EXPECT_TRUE(drawnAfter(a, b)) << "made first, opened last: drawn on top";
  a->Disappear();
  a->Appear();
  EXPECT_TRUE(drawnAfter(a, b)) << "opened again over the one beneath";
  a->Disappear();
  b->Disappear();
  a->Appear();
  b->Appear();
  EXPECT_TRUE(drawnAfter(b, a));
}

// A popup opened over a confirmation, which lives on a higher layer, is drawn over it too.
TEST_F(PopupStackTest, ThePopupOpenedOverAHigherLayersPopupIsDrawnOverIt) {
  GameObject* low = GameObject::Create("Low Layer");
  low->AddComponent<engine::Canvas>()->sortingOrder = 100;
  GameObject* high = GameObject::Create("High Layer");
  high->AddComponent<engine::Canvas>()->sortingOrder = 120;
  a->gameObject()->SetParent(low);
  b->gameObject()->SetParent(high);
  b->Appear();
  a->Appear();
  const auto order = engine::Canvas::DrawOrder();
  EXPECT_GT(std::find(order.begin(), order.end(), a->gameObject()), std::find(order.begin(), order.end(), b->gameObject()));
  a->Disappear();
  EXPECT_EQ(b->Root->alpha, 1) << "the one beneath is shown again";
}

TEST_F(PopupStackTest, LayersAreFoundByTagAndLookedUpAgainOnceDestroyed) {
  GameObject* first = GameObject::Create("Layer");
  first->SetTag("Canvas Popup 1");
  EXPECT_EQ(Popups::CanvasPopup(), first);
  EXPECT_EQ(Popups::CanvasPopup3(), nullptr);
  GameObject::Destroy(first);
  engine::Engine::Frame(0.016f);
  // Same name and tag as the destroyed layer, so only a fresh lookup can return this object.
  GameObject* second = GameObject::Create("Layer");
  second->SetTag("Canvas Popup 1");
  EXPECT_EQ(Popups::CanvasPopup(), second);
}

}  // namespace
