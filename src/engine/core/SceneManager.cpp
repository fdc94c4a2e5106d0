/*
 * Keeps scene and template builders in by-name tables and runs them on request. A scene load has
 * two phases: LoadScene only records the name, and ApplyPendingLoad later tears down the old
 * scene, builds the new one and calls the listeners. Templates skip that queue and are built at
 * once, inside the Instantiate call.
 */
#include "engine/core/SceneManager.h"

#include <map>
#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
struct SceneState {
  std::map<std::string, SceneManager::SceneBuilder, std::less<>> scenes;
  std::map<std::string, Prefabs::Builder, std::less<>> prefabs;
  std::string active;
  std::optional<std::string> pending;
  std::vector<std::function<void()>> loadedListeners;
};
SceneState& S() {
  static SceneState s;
  return s;
}
}  // namespace

void SceneManager::Register(const std::string& name, SceneBuilder builder) { S().scenes[name] = std::move(builder); }

bool SceneManager::Exists(std::string_view name) { return S().scenes.find(name) != S().scenes.end(); }

bool SceneManager::LoadScene(const std::string& name) {
  if (!Exists(name)) {
    Log::Error("scene \"{}\" is not registered", name);
    return false;
  }
  // A second request before the load is applied replaces the first, so the last name wins.
  S().pending = name;
  return true;
}

const std::string& SceneManager::ActiveScene() { return S().active; }
bool SceneManager::LoadPending() { return S().pending.has_value(); }

void SceneManager::ApplyPendingLoad() {
  if (!S().pending) return;
  std::string name = *S().pending;
  // Cleared before anything is built, so a LoadScene call from the builder or a listener stays
  // pending for the next apply.
  S().pending.reset();
  World::Get().DestroyScene();
  S().active = name;
  // The lookup needs no end check: LoadScene accepts only registered names and registrations are
  // never removed.
  auto builder = S().scenes.find(name)->second;
  {
    ConstructionScope scope;
    World::Guard("scene build", builder);
  }
  for (auto& listener : S().loadedListeners) World::Guard("scene loaded", listener);
}

void SceneManager::AddLoadedListener(std::function<void()> listener) {
  S().loadedListeners.push_back(std::move(listener));
}

void SceneManager::Reset() {
  S().active.clear();
  S().pending.reset();
}

void Prefabs::Register(const std::string& path, Builder builder) { S().prefabs[path] = std::move(builder); }

bool Prefabs::Exists(std::string_view path) { return S().prefabs.find(path) != S().prefabs.end(); }

GameObject* Prefabs::Instantiate(const std::string& path, GameObject* parent) {
  auto it = S().prefabs.find(path);
  if (it == S().prefabs.end()) {
    Log::Error("template \"{}\" is not registered", path);
    return nullptr;
  }
  ConstructionScope scope;
  // Stays null unless the builder returns an object.
  GameObject* made = nullptr;
  World::Guard("template build", [&] { made = it->second(parent); });
  return made;
}

}  // namespace engine
