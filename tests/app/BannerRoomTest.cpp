// The home and play screens leave the bottom strip to the publisher SDK's banner: once the
// banner shows, nothing of either screen but its backdrop lies under it, and every button
// stays pressable.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "persistence/DataGameSave.h"
#include "services/LocalPublisherSdk.h"
#include "support/GameHarness.h"

using persistence::DataGameSave;

namespace {
class BannerRoom : public GameHarness {};

TEST_F(BannerRoom, NothingOfHomeOrPlayHidesUnderTheBanner) {
  DataGameSave::CheckInit();
  DataGameSave::data->isTutorialDone = true;
  for (const std::string scene : {"Home", "Play"}) {
    Ok("scene " + scene);
    Ok("wait 1.2");  // the banner loads
    auto& sdk = dynamic_cast<LocalPublisherSdk&>(PublisherSdk::Instance());
    ASSERT_NE(sdk.Banner(), nullptr) << scene;
    const engine::Rect strip = sdk.Banner()->Child("Strip")->transform().WorldBounds();
    engine::GameObject* canvas = engine::GameObject::Find(scene + " Canvas");
    ASSERT_NE(canvas, nullptr);
    int checked = 0;
    for (engine::Graphic* g : canvas->GetComponentsInChildren<engine::Graphic>()) {
      if (!g->isActiveAndEnabled()) continue;
      const engine::Rect r = g->transform().WorldBounds();
      if (r.w >= 1080 && r.h >= 1920) continue;  // the backdrop
      ++checked;
      EXPECT_FALSE(r.Overlaps(strip)) << scene << ": " << g->gameObject()->name() << " at y " << r.y;
    }
    EXPECT_GT(checked, 10) << scene;
    for (engine::Button* b : canvas->GetComponentsInChildren<engine::Button>()) {
      if (!b->isActiveAndEnabled()) continue;
      EXPECT_FALSE(b->transform().WorldBounds().Overlaps(strip)) << b->gameObject()->name();
    }
  }
}

// What a finger over the banner's strip would touch is what is drawn on top there.
std::string TopmostCanvasOverTheBanner() {
  auto& sdk = dynamic_cast<LocalPublisherSdk&>(PublisherSdk::Instance());
  const engine::Vec2 at = sdk.Banner()->Child("Strip")->transform().WorldBounds().Center();
  engine::GameObject* hit = engine::EventSystem::Get().Raycast(at);
  while (hit && hit->parent()) hit = hit->parent();
  return hit ? hit->name() : std::string("nothing");
}

// The banner on a bare screen, a popup's backdrop once a popup opens over it.
TEST_F(BannerRoom, APopupOpensOverTheBanner) {
  const auto topmostCanvas = TopmostCanvasOverTheBanner;
  WaitForCashFeatures();
  DataGameSave::data->isTutorialDone = true;
  const struct {
    const char* what;
    std::vector<const char*> lines;
    const char* topmost;
  } stops[] = {
      {"Home", {"scene Home", "wait 1.2"}, "Advert Banner"},
      {"the gem exchange", {"press HomeScene.OnGem", "wait 1"}, "Canvas Popup 1"},
      {"Play", {"scene Play", "wait 1.2"}, "Advert Banner"},
      {"the pause popup", {"press PlayScene.OnPause", "wait 1"}, "Canvas Popup 1"},
  };
  for (const auto& stop : stops) {
    for (const char* line : stop.lines) Ok(line);
    EXPECT_EQ(topmostCanvas(), stop.topmost) << stop.what;
  }
}

// The tutorial's moves leave the banner showing; the card that ends it covers the banner as a
// popup does.
TEST_F(BannerRoom, TheTutorialsCompletionCardOpensOverTheBanner) {
  Ok("scene Play");
  Ok("wait 1.2");
  EXPECT_EQ(TopmostCanvasOverTheBanner(), "Advert Banner") << "while the moves are shown";
  for (const char* move : {"drag tray 2,2", "wait 2.2", "drag tray 3,1", "wait 3.6", "tap tray", "wait 1.2",
                           "drag tray 2,3", "wait 2.5"})
    Ok(move);
  ASSERT_EQ(State()["tutorialStep"], "Show_Popup");
  EXPECT_EQ(TopmostCanvasOverTheBanner(), "Canvas Popup 1");
}
}  // namespace
