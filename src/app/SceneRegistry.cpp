/*
 * Registers the object templates and ties each scene name to the function that builds it.
 * GameSetup runs this before its first LoadScene, which looks scenes up by these names.
 */
#include "app/SceneRegistry.h"

#include "app/FxPrefabs.h"
#include "app/HomeSceneBuilder.h"
#include "app/LoadingSceneBuilder.h"
#include "app/PlaySceneBuilder.h"
#include "app/PopupPrefabs.h"
#include "app/PuzzlePrefabs.h"
#include "app/RewardPrefabs.h"
#include "engine/core/SceneManager.h"

void SceneRegistry::RegisterAll() {
  PuzzlePrefabs::Register();
  PopupPrefabs::Register();
  FxPrefabs::Register();
  RewardPrefabs::Register();
  // Passes the function itself; no scene is built yet.
  engine::SceneManager::Register("Loading", LoadingSceneBuilder::Build);
  engine::SceneManager::Register("Home", HomeSceneBuilder::Build);
  engine::SceneManager::Register("Play", PlaySceneBuilder::Build);
  // The tutorial is played on the real board.
  engine::SceneManager::Register("Tutorial", PlaySceneBuilder::Build);
}
