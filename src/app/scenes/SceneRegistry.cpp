/*
 * Gathers the registration of templates and scenes in one call, which has to come before the first
 * scene or template is asked for by name. The scene builders are handed over as functions and not
 * run here, so no scene is built by registering it.
 */
#include "app/scenes/SceneRegistry.h"

#include "app/scenes/AdvertPrefabs.h"
#include "app/scenes/CashOutPrefabs.h"
#include "app/scenes/ExchangePrefabs.h"
#include "app/scenes/FxPrefabs.h"
#include "app/scenes/HomeSceneBuilder.h"
#include "app/scenes/LoadingSceneBuilder.h"
#include "app/scenes/PlaySceneBuilder.h"
#include "app/scenes/PopupPrefabs.h"
#include "app/scenes/PowerupPrefabs.h"
#include "app/scenes/PuzzlePrefabs.h"
#include "app/scenes/RewardPrefabs.h"
#include "app/scenes/SdkDemoBuilder.h"
#include "engine/core/SceneManager.h"
#include "services/SdkDemo.h"

// A new prefab class has to be added here, or its paths stay unknown.
void SceneRegistry::RegisterAll() {
  PuzzlePrefabs::Register();
  PopupPrefabs::Register();
  PowerupPrefabs::Register();
  FxPrefabs::Register();
  RewardPrefabs::Register();
  CashOutPrefabs::Register();
  ExchangePrefabs::Register();
  AdvertPrefabs::Register();
  // These names are the keys for opening a scene, so a renamed one must change at its callers too.
  engine::SceneManager::Register("Loading", LoadingSceneBuilder::Build);
  engine::SceneManager::Register("Home", HomeSceneBuilder::Build);
  engine::SceneManager::Register("Play", PlaySceneBuilder::Build);
  // The tutorial is played on the real board.
  engine::SceneManager::Register("Tutorial", PlaySceneBuilder::Build);
  // The publisher SDK's developer screen, which the game never opens.
  engine::SceneManager::Register(SdkDemo::SCENE, SdkDemoBuilder::Build);
}
