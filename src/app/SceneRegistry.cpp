#include "app/SceneRegistry.h"

#include "app/PlaySceneBuilder.h"
#include "app/PopupPrefabs.h"
#include "app/PuzzlePrefabs.h"
#include "app/RewardPrefabs.h"
#include "app/SoundArt.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"

void SceneRegistry::RegisterAll() {
  PuzzlePrefabs::Register();
  PopupPrefabs::Register();
  RewardPrefabs::Register();
  engine::SceneManager::Register("Loading", [] {
    auto* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->transform().Stretch();
    SoundArt::AddSounds();
  });
  engine::SceneManager::Register("Play", PlaySceneBuilder::Build);
}
