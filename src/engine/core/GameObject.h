#pragma once
// A node of the scene tree: a name, one tag, an active flag, a parent and children, a
// RectTransform and its components. Objects are created into the current scene (or under a
// parent), owned by the tree, and destroyed at the end of the frame in which Destroy is called.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/RectTransform.h"
#include "engine/core/TypeMatch.h"

namespace engine {

class GameObject {
 public:
  // Creates an object under `parent` (or as a root of the current scene). An active object runs
  // Awake and OnEnable of each component as it is added.
  static GameObject* Create(std::string name, GameObject* parent = nullptr);
  // Marks the object (and its subtree) for destruction at the end of the frame.
  static void Destroy(GameObject* object);
  static void Destroy(Component* component);

  // Searches of the live scene tree (active objects only, as a game expects).
  static GameObject* Find(std::string_view name);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);

  GameObject* parent() const { return parent_; }
  // Moves the object under another parent (nullptr: a root of its scene). With
  // `keepWorldPosition` the object stays where it is on screen.
  void SetParent(GameObject* parent, bool keepWorldPosition = false);
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  GameObject* Child(std::string_view name) const;     // direct child by name
  GameObject* FindChild(std::string_view path) const;  // "a/b/c" path or any descendant by name
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }

  RectTransform& transform() { return transform_; }
  const RectTransform& transform() const { return transform_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Survives scene loads (roots only: a child is moved to the root first).
  void DontDestroyOnLoad();
  bool survivesSceneLoad() const { return persistent_; }
  bool IsDestroyed() const { return destroyRequested_; }
  Handle<GameObject> handle() const { return {const_cast<GameObject*>(this), life_}; }
  uint64_t id() const { return id_; }

 private:
  friend class World;
  friend class RectTransform;
  explicit GameObject(std::string name);
  Component* Attach(std::unique_ptr<Component> component);
  void Propagate(bool nowActive);  // activation change of this subtree
  void MarkDestroyed();

  std::string name_;
  std::string tag_ = "Untagged";
  bool active_ = true;
  bool persistent_ = false;
  bool destroyRequested_ = false;
  uint64_t id_ = 0;
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  RectTransform transform_;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

// ---- template members ----

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  return static_cast<T*>(Attach(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* GameObject::GetComponent() const {
  for (auto& c : components_)
    if (auto* t = ComponentCast<T>(c.get()); t && !c->IsDestroyed()) return t;
  return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  for (auto& child : children_)
    if (includeInactive || child->active_)
      if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !active_) return out;
  for (auto& c : components_)
    if (auto* t = ComponentCast<T>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
  for (auto& child : children_) {
    auto sub = child->GetComponentsInChildren<T>(includeInactive);
    out.insert(out.end(), sub.begin(), sub.end());
  }
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (auto* t = o->GetComponent<T>()) return t;
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}

}  // namespace engine
