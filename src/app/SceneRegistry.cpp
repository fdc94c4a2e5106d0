#include "app/SceneRegistry.h"

#include "app/PlaySceneBuilder.h"
#include "app/PuzzlePrefabs.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"

void SceneRegistry::RegisterAll() {
  PuzzlePrefabs::Register();
  engine::SceneManager::Register("Loading", [] {
    auto* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->transform().Stretch();
  });
  engine::SceneManager::Register("Play", PlaySceneBuilder::Build);
  // The tutorial is played on the real board.
  engine::SceneManager::Register("Tutorial", PlaySceneBuilder::Build);
}
