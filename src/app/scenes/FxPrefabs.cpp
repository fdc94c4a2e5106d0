/*
 * Registers how the scene-change fade is built and points the scene switcher's fade-in hook at it.
 * The fade starts fully clear and stretches over its parent.
 */
#include "app/scenes/FxPrefabs.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/core/SceneManager.h"
#include "fx/FxSceneSwitch.h"
#include "shell/Scenes.h"

using engine::GameObject;
using shell::Scenes;
using fx::FxSceneSwitch;

namespace {
GameObject* BuildSceneSwitch(GameObject* parent) {
  GameObject* root = GameObject::Create("Fx Scene Switch", parent);
  root->transform().Stretch();
  auto* fade = root->AddComponent<FxSceneSwitch>();
  fade->img = root->AddComponent<engine::Image>();  // plain colour; also stops taps during the fade
  fade->img->color = engine::Color::Clear();
  return root;
}
}  // namespace

void FxPrefabs::Register() {
  engine::Prefabs::Register(FxSceneSwitch::TEMPLATE, BuildSceneSwitch);
  // The caller's callback is moved along, so ShowFadeIn receives it without another copy.
  Scenes::fadeIn = [](std::function<void()> done) { FxSceneSwitch::ShowFadeIn(std::move(done)); };
}
