#include "app/SceneRegistry.h"

#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/SceneManager.h"

void SceneRegistry::RegisterAll() {
  engine::SceneManager::Register("Loading", [] {
    auto* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->transform().Stretch();
  });
}
