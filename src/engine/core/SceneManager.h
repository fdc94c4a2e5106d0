#pragma once
// Scenes and object templates, registered by name and by resource path as builder functions.
// A scene load requested during a frame happens at its end: every object not marked to survive
// is destroyed, then the new scene is built.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class GameObject;

class SceneManager {
 public:
  using SceneBuilder = std::function<void()>;
  static void Register(const std::string& name, SceneBuilder builder);
  static bool Exists(std::string_view name);
  // Requests a load at the end of the current frame; false (and a log line) for an unknown name.
  static bool LoadScene(const std::string& name);
  static const std::string& ActiveScene();
  // Frame step 9: performs a requested load.
  static void ApplyPendingLoad();
  static bool LoadPending();
  // Called after every scene load, once the new scene's objects have run Awake and OnEnable.
  static void AddLoadedListener(std::function<void()> listener);
  static void Reset();  // forgets the active scene and any pending load, keeps registrations
};

class Prefabs {
 public:
  using Builder = std::function<GameObject*(GameObject* parent)>;
  static void Register(const std::string& path, Builder builder);
  static bool Exists(std::string_view path);
  // Builds the template under `parent`; nullptr (and a log line) for an unknown path.
  static GameObject* Instantiate(const std::string& path, GameObject* parent = nullptr);
};

}  // namespace engine
