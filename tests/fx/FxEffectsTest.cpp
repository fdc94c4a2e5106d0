// The scene-change fade and the pooled effects.
#include <gtest/gtest.h>

#include "app/scenes/FxPrefabs.h"
#include "app/scenes/PopupPrefabs.h"
#include "engine/backend/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "fx/FxManager.h"
#include "fx/FxSceneSwitch.h"
#include "shell/GameStatics.h"
#include "shell/Popups.h"
#include "shell/Scenes.h"

using engine::GameObject;
using shell::GameStatics;
using shell::Popups;
using shell::SceneName;
using shell::Scenes;
using fx::FxManager;
using fx::FxSceneSwitch;

namespace {
// Runs each test on a reset engine with two scenes, Layers and Home, built from the same layers. A
// scene change therefore shows only in ActiveScene and in the objects that disappear with the old
// scene.
class Effects : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::ResetAll();
    FxPrefabs::Register();
    auto layers = [] {
      GameObject::Create("Page");
      PopupPrefabs::AddLayers();
      // Added after the layers, so the fade has to move behind this sibling in child order to be
      // drawn over it.
      GameObject::Create("Late Popup", Popups::CanvasPopup3());
    };
    engine::SceneManager::Register("Layers", layers);
    engine::SceneManager::Register("Home", layers);
    engine::SceneManager::LoadScene("Layers");
    // LoadScene only queues the change; applying it here makes the layers exist before the test
    // body runs.
    engine::SceneManager::ApplyPendingLoad();
  }
  void TearDown() override { engine::Engine::ResetAll(); }
  // A frame is 1/60 s, so 6 frames are 0.1 s.
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Engine::Frame(1 / 60.f);
  }
  // Valid only while a fade is alive, since it goes through _instance.
  static float Alpha() { return FxSceneSwitch::_instance->img->color.a; }
};
}  // namespace

TEST_F(Effects, TheFadeDarkensOverEverythingThenLightensAndGoes) {
  int done = 0;
  FxSceneSwitch::ShowFadeIn([&] { ++done; });
  ASSERT_TRUE(FxSceneSwitch::_instance);
  GameObject* fade = FxSceneSwitch::_instance->gameObject();
  EXPECT_EQ(fade->parent(), Popups::CanvasPopup3());
  EXPECT_EQ(fade->parent()->children().back().get(), fade) << "drawn over the layer's other children";
  EXPECT_EQ(Alpha(), 0);
  // After 0.1 s the fade is still under way; after 14 frames, about 0.23 s, it has finished and
  // called back.
  Frames(6);
  EXPECT_GT(Alpha(), 0);
  EXPECT_LT(Alpha(), 1);
  EXPECT_EQ(done, 0);
  Frames(8);
  EXPECT_EQ(Alpha(), 1);
  EXPECT_EQ(done, 1);

  FxSceneSwitch::ShowFadeOut();
  EXPECT_EQ(FxSceneSwitch::_instance->gameObject(), fade) << "the live fade is reused";
  Frames(14);
  EXPECT_FALSE(FxSceneSwitch::_instance) << "a finished fade-out removes the fade";
  // Still 1: fading out does not run the fade-in callback again.
  EXPECT_EQ(done, 1);
}

TEST_F(Effects, AFadeGoneWithItsSceneIsMadeAfreshAndNoLayerMeansNoWait) {
  FxSceneSwitch::CheckInstance();
  // A copy of the handle, which turns false once the object behind it is destroyed with its scene.
  auto first = FxSceneSwitch::_instance;
  engine::SceneManager::LoadScene("Layers");
  Frames(1);
  EXPECT_FALSE(first);
  FxSceneSwitch::CheckInstance();
  EXPECT_TRUE(FxSceneSwitch::_instance);

  // A scene with no popup canvas gives the fade nowhere to go. The callback must still run, or a
  // scene change waiting for it would hang.
  engine::SceneManager::Register("Bare", [] {});
  engine::SceneManager::LoadScene("Bare");
  Frames(1);
  int done = 0;
  FxSceneSwitch::ShowFadeIn([&] { ++done; });
  EXPECT_EQ(done, 1) << "without a layer to draw on, the scene change goes on at once";
}

TEST_F(Effects, ASceneChangeWithTheEffectLoadsOnceTheScreenIsDark) {
  Scenes::ChangeScene(SceneName::Home, true);
  EXPECT_TRUE(GameStatics::IsAnimating) << "buttons wait while the screen darkens";
  EXPECT_EQ(Scenes::Current, SceneName::Home) << "the switcher knows the new scene at once";
  // At 0.15 s the screen is more than half dark but not fully, so the old scene must still be
  // active; six more frames bring it to 0.25 s.
  Frames(9);
  EXPECT_EQ(engine::SceneManager::ActiveScene(), "Layers");
  EXPECT_GT(Alpha(), 0.5f);
  Frames(6);
  EXPECT_EQ(engine::SceneManager::ActiveScene(), "Home");
  EXPECT_FALSE(GameStatics::IsAnimating);
  EXPECT_FALSE(FxSceneSwitch::_instance) << "the dark fade went with its scene";
}

TEST_F(Effects, PooledEffectsGoBackAfterTheirTimeAndAreReused) {
  int built = 0;
  engine::Prefabs::Register("Test/Flat FX", [&](GameObject* parent) {
    ++built;
    return GameObject::Create("Flat FX", parent);
  });
  auto* manager = GameObject::Create("FxManager")->AddComponent<FxManager>();
  manager->sfx_root = GameObject::Create("Effects")->handle();
  // While listFX is empty there is no prefab to build from, and ShowEffect returns null, so
  // callers have to allow for that.
  EXPECT_EQ(FxManager::ShowEffect(FxManager::SFX::FlatFX, {0, 0}, 0, 1), nullptr) << "no template yet";
  manager->listFX = {"Test/Flat FX"};

  GameObject* effect = FxManager::ShowEffect(FxManager::SFX::FlatFX, {300, 400}, 45, 0.5f);
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->parent(), manager->sfx_root.get());
  EXPECT_NEAR(effect->transform().position().x, 300, 0.01);
  EXPECT_NEAR(effect->transform().position().y, 400, 0.01);
  EXPECT_EQ(effect->transform().localRotation, 45);
  // The effect lasts 0.5 s: 20 frames are 0.33 s, and 12 more make 0.53 s.
  Frames(20);
  EXPECT_TRUE(effect->activeSelf());
  Frames(12);
  EXPECT_FALSE(effect->activeSelf()) << "back in the pool";

  GameObject* parent = GameObject::Create("Parent");
  // The same object comes back with a new parent and scale, so whatever a caller changes on an
  // effect must be set again on reuse.
  EXPECT_EQ(FxManager::ShowEffect(FxManager::SFX::FlatFX, {0, 0}, 0, parent, {2, 2}, 1), effect);
  EXPECT_EQ(effect->parent(), parent);
  EXPECT_EQ(effect->transform().localScale.x, 2);
  EXPECT_EQ(built, 1);
}
