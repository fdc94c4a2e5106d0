#pragma once
// The live scene tree: the roots of the current scene and of the objects that survive scene
// loads, every component in creation order, and the queue of deferred destruction.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class World {
 public:
  static World& Get();

  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  // Every live component in creation order (entries may be null while a frame runs).
  const std::vector<Component*>& components() const { return components_; }

  template <class T>
  T* FindObjectOfType() const;

  // Moves whenever an object changes parent or a component is added or marked for destruction:
  // what a walk up the tree found stays true while it reads the same.
  uint64_t treeVersion() const { return treeVersion_; }

  // Frame steps.
  void RunStarts();
  void RunUpdates();
  void ForEachActiveComponent(const std::function<void(Component*)>& fn);
  void FlushDestroyed();
  void DestroyScene();  // every root not marked to survive scene loads
  void DestroyAll();    // everything (process reset)

  // While a construction scope is open (scene builds, template instantiation), Awake and
  // OnEnable wait until the whole tree is built, so components can find their children.
  void BeginConstruction() { ++constructionDepth_; }
  void EndConstruction();

  // Calls a component step and logs, instead of passing on, anything it throws. A template, so
  // the per-component calls of a frame wrap no std::function.
  template <class F>
  static void Guard(const char* step, F&& fn) {
    try {
      fn();
    } catch (const std::exception& e) {
      LogFailure(step, e.what());
    } catch (...) {
      LogFailure(step, nullptr);
    }
  }

 private:
  friend class GameObject;
  friend class Component;
  void AddRoot(std::unique_ptr<GameObject> object);
  std::unique_ptr<GameObject> TakeRoot(GameObject* object);
  static void LogFailure(const char* step, const char* what);
  void Register(Component* c);
  void Unregister(Component* c);
  void Activate(Component* c);    // Awake (once) and OnEnable as the component becomes live
  void Deactivate(Component* c);  // OnDisable and routine stop as it stops being live
  void QueueDestroy(GameObject* o) {
    ++treeVersion_;
    destroyQueue_.push_back(o->handle());
  }
  void QueueDestroy(Component* c) {
    ++treeVersion_;
    componentDestroyQueue_.push_back(c->handle());
  }
  void TreeChanged() { ++treeVersion_; }
  void AddUpdater(Component* c);  // a component that has just started
  void CompactUpdaters();         // drops the entries of components gone or without an Update
  void TearDown(GameObject* o);   // OnDisable/OnDestroy of a subtree
  void Release(GameObject* o);    // drop ownership of a torn-down object

  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<Component*> components_;
  // The started components whose class has an Update (or has not shown yet that it has none), in
  // creation order: one joins when it starts, so the many that never do (on objects that stay
  // inactive) are not looked at every frame.
  std::vector<Component*> updaters_;
  std::vector<Handle<Component>> unstarted_;  // enabled since the last start pass, not yet started
  std::vector<Handle<GameObject>> destroyQueue_;
  std::vector<Handle<Component>> componentDestroyQueue_;
  std::vector<Handle<Component>> pendingActivation_;
  uint64_t treeVersion_ = 0;
  int constructionDepth_ = 0;
  bool compactNeeded_ = false;
  bool compactUpdatersNeeded_ = false;
};

// RAII construction scope.
class ConstructionScope {
 public:
  ConstructionScope() { World::Get().BeginConstruction(); }
  ~ConstructionScope() { World::Get().EndConstruction(); }
  ConstructionScope(const ConstructionScope&) = delete;
  ConstructionScope& operator=(const ConstructionScope&) = delete;
};

template <class T>
T* World::FindObjectOfType() const {
  for (Component* c : components_)
    if (c && !c->IsDestroyed() && c->gameObject()->activeInHierarchy())
      if (auto* t = ComponentCast<T>(c)) return t;
  return nullptr;
}

}  // namespace engine
