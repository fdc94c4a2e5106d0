// The cash interface switch: after its delay it shows one set of objects while the cash-reward
// engine runs and the other set while it does not, and tells the screen when it is off.
#include "engine/core/GameObject.h"
#include "shell/BtnsHider.h"
#include "shell/GameManager.h"
#include "support/GameHarness.h"

using shell::BtnsHider;
using shell::GameManager;

namespace {

class CashSwitch : public GameHarness {
 protected:
  void BeforeStart() override { UseUnreachableRuleServer(); }
  // A switch over one cash object and one stand-in object, both shown at first.
  BtnsHider* Make(float delay) {
    cash = engine::GameObject::Create("Cash");
    other = engine::GameObject::Create("Other");
    auto* hider = engine::GameObject::Create("Hider")->AddComponent<BtnsHider>();
    hider->activatingObject = {cash};
    hider->inverseActivating = {other};
    hider->delay = delay;
    hider->OnInternetOFF = [this] { ++offCalls; };
    return hider;
  }
  engine::GameObject* cash = nullptr;
  engine::GameObject* other = nullptr;
  int offCalls = 0;
};

TEST_F(CashSwitch, AfterItsDelayShowsTheSetThatMatchesTheEngine) {
  for (bool open : {false, true}) {
    SCOPED_TRACE(open ? "engine open" : "engine closed");
    offCalls = 0;
    GameManager::Instance()->isFxOpen = open;
    Make(0.5f);
    Ok("wait 0.3");
    EXPECT_TRUE(cash->activeSelf() && other->activeSelf()) << "nothing changes before the delay";
    Ok("wait 0.4");
    EXPECT_EQ(cash->activeSelf(), open);
    EXPECT_EQ(other->activeSelf(), !open);
    EXPECT_EQ(offCalls, open ? 0 : 1);
  }
}

TEST_F(CashSwitch, OverRideSortsAtOnceAndEachClosedRunTellsTheScreen) {
  BtnsHider* hider = Make(30);
  GameManager::Instance()->isFxOpen = true;
  hider->OverRide();
  EXPECT_TRUE(cash->activeSelf());
  EXPECT_FALSE(other->activeSelf());
  GameManager::Instance()->isFxOpen = false;
  hider->OverRide();
  hider->OverRide();
  EXPECT_FALSE(cash->activeSelf());
  EXPECT_TRUE(other->activeSelf());
  EXPECT_EQ(offCalls, 2);
}

}  // namespace
