/*
 * Runs the splash component on a bare engine to check the preferences it fills in and the scene it
 * switches to about six seconds later. Each test creates the object and then steps frames of 1/60
 * s by hand. Preferences and the active scene are engine-wide, so the engine is reset around each
 * test.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/backend/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Prefs.h"
#include "engine/core/SceneManager.h"
#include "shell/SplashScreen.h"

using shell::SplashScreen;

namespace {

struct SplashScreenTest : ::testing::Test {
  void SetUp() override {
    engine::Engine::ResetAll();
    // An empty loader will do, as the test looks only at the active scene's name.
    engine::SceneManager::Register("MainMenu", [] {});
  }
  void TearDown() override { engine::Engine::ResetAll(); }
  static void Frames(int count) {
    for (int i = 0; i < count; ++i) engine::Engine::Frame(1 / 60.f);
  }
};

// First-run defaults fill only what is absent; "level" goes back to 0 when any high score slot
// was missing.
TEST_F(SplashScreenTest, WritesTheMissingDefaults) {
  const struct {
    bool allScores;
    int level;
  } cases[] = {{false, 0}, {true, 9}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.allScores ? "every high score present" : "high scores missing");
    engine::Engine::ResetAll();
    engine::Prefs::SetInt("Music", 0);
    engine::Prefs::SetInt("level", 9);
    engine::Prefs::SetInt("HighScore3", 50);
    // Slot 3 is left out because it already holds 50, which must survive in both cases.
    if (c.allScores)
      for (int n = 1; n <= SplashScreen::HIGH_SCORE_SLOTS; ++n)
        if (n != 3) engine::Prefs::SetInt("HighScore" + std::to_string(n), 10);
    engine::GameObject::Create("Splash")->AddComponent<SplashScreen>();
    Frames(1);
    EXPECT_EQ(engine::Prefs::GetInt("Music", -1), 0);
    EXPECT_EQ(engine::Prefs::GetInt("Sound", -1), 1);
    EXPECT_EQ(engine::Prefs::GetInt("HighScore3", -1), 50);
    // The -1 passed as default would show a slot that was never written, so 0 here proves a stored
    // value.
    EXPECT_EQ(engine::Prefs::GetInt("HighScore8", -1), c.allScores ? 10 : 0);
    EXPECT_EQ(engine::Prefs::GetInt("level", -1), c.level);
  }
}

TEST_F(SplashScreenTest, AsksForTheMenuAfterSixSeconds) {
  engine::GameObject::Create("Splash")->AddComponent<SplashScreen>();
  // 355 frames are about 5.92 s and 365 about 6.08 s, which brackets the six seconds without
  // depending on the exact frame.
  Frames(355);
  EXPECT_NE(engine::SceneManager::ActiveScene(), "MainMenu");
  Frames(10);
  EXPECT_EQ(engine::SceneManager::ActiveScene(), "MainMenu");
}

}  // namespace
