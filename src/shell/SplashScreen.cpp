/*
 * Fills in missing preferences once at the start, leaving stored ones alone, then counts game time
 * towards the scene load. While waiting, each Update requests a frame for the time left: with
 * timer at 2, that is 4 seconds ahead.
 */
#include "shell/SplashScreen.h"

#include <string>

#include "engine/platform/Prefs.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/FrameRequests.h"

namespace shell {

void SplashScreen::Start() {
  for (const char* key : {"Music", "Sound"})
    if (!engine::Prefs::HasKey(key)) engine::Prefs::SetInt(key, 1);
  for (int n = 1; n <= HIGH_SCORE_SLOTS; ++n) {
    std::string key = "HighScore" + std::to_string(n);
    if (engine::Prefs::HasKey(key)) continue;
    engine::Prefs::SetInt(key, 0);
    engine::Prefs::SetInt("level", 0);
  }
}

void SplashScreen::Update() {
  timer += engine::Time::deltaTime;
  if (timer >= minSplashScreenTime) engine::SceneManager::LoadScene("MainMenu");
  else engine::FrameRequests::AfterGameSeconds(minSplashScreenTime - timer);
}

}  // namespace shell
