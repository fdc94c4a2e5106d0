#include "app/GameSetup.h"

#include "app/SceneRegistry.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/SceneManager.h"

void GameSetup::Start(bool /*headless*/) {
  engine::Prefs::Load();
  SceneRegistry::RegisterAll();
  // The first scene is built before the first frame, as the engine opens a build's first scene.
  engine::SceneManager::LoadScene("Loading");
  engine::SceneManager::ApplyPendingLoad();
}

int GameSetup::RunWindow() {
  engine::Log::Error("the window backend is not part of this build yet; run with --headless");
  return 1;
}

void GameSetup::Shutdown() { engine::Prefs::Save(); }
