/*
 * Keeps the tree of game objects: each parent owns its children, the World owns the roots, and
 * each object owns its components. Changes that affect whether an object is active in the
 * hierarchy go down the tree through Propagate, which has the World activate or deactivate the
 * components. Destroy only marks and queues; the marks make searches and later calls pass over the
 * objects at once.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

namespace {
uint64_t nextId = 1;

// Depth first, a parent before its children. An inactive or destroyed object hides its whole
// subtree, so the hit is active in the hierarchy.
GameObject* FindIn(const std::vector<std::unique_ptr<GameObject>>& list,
                   const std::function<bool(GameObject*)>& pred) {
  for (auto& o : list) {
    if (!o->activeSelf() || o->IsDestroyed()) continue;
    if (pred(o.get())) return o.get();
    if (auto* hit = FindIn(o->children(), pred)) return hit;
  }
  return nullptr;
}

void CollectIn(const std::vector<std::unique_ptr<GameObject>>& list, std::string_view tag,
               std::vector<GameObject*>& out) {
  for (auto& o : list) {
    if (!o->activeSelf() || o->IsDestroyed()) continue;
    if (o->CompareTag(tag)) out.push_back(o.get());
    CollectIn(o->children(), tag, out);
  }
}
}  // namespace

GameObject::GameObject(std::string name) : name_(std::move(name)), id_(nextId++), transform_(this) {}

GameObject::~GameObject() {
  // Children go first, while this object is still whole. The components are unregistered here and
  // freed afterwards with the member list, so the World keeps no pointer to a freed one.
  children_.clear();
  for (auto& c : components_) World::Get().Unregister(c.get());
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
  std::unique_ptr<GameObject> object(new GameObject(std::move(name)));
  GameObject* raw = object.get();
  if (parent) {
    raw->parent_ = parent;
    parent->children_.push_back(std::move(object));
  } else {
    World::Get().AddRoot(std::move(object));
  }
  return raw;
}

void GameObject::Destroy(GameObject* object) {
  if (!object || object->destroyRequested_) return;
  // Marks the whole subtree, so a later Destroy on a child or one of its components returns early
  // and is not queued again.
  object->MarkDestroyed();
  World::Get().QueueDestroy(object);
}

void GameObject::Destroy(Component* component) {
  if (!component || component->destroyRequested_) return;
  component->destroyRequested_ = true;
  World::Get().QueueDestroy(component);
}

void GameObject::MarkDestroyed() {
  destroyRequested_ = true;
  for (auto& c : components_) c->destroyRequested_ = true;
  for (auto& child : children_) child->MarkDestroyed();
}

GameObject* GameObject::Find(std::string_view name) {
  return FindIn(World::Get().roots(), [&](GameObject* o) { return o->name() == name; });
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  return FindIn(World::Get().roots(), [&](GameObject* o) { return o->CompareTag(tag); });
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  CollectIn(World::Get().roots(), tag, out);
  return out;
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->active_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (active_ == active || destroyRequested_) return;
  bool was = activeInHierarchy();
  active_ = active;
  bool now = activeInHierarchy();
  // Under an inactive parent both values are false: the flag is stored but no component hears of
  // it until the parent becomes active.
  if (was != now) Propagate(now);
}

void GameObject::Propagate(bool nowActive) {
  auto& world = World::Get();
  // Indexed, with the size read anew each turn, so that an entry appended during a call neither
  // breaks the loop nor is missed.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->destroyRequested_) continue;
    if (nowActive)
      world.Activate(c);
    else
      world.Deactivate(c);
  }
  // A child switched off itself stays inactive whatever happens above it, so its subtree is
  // skipped.
  for (size_t i = 0; i < children_.size(); ++i)
    if (children_[i]->active_) children_[i]->Propagate(nowActive);
}

void GameObject::SetParent(GameObject* parent, bool keepWorldPosition) {
  if (parent == parent_) return;
  for (GameObject* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  World::Get().TreeChanged();
  // Position and active state are taken under the old parent, to be restored or compared under the
  // new one.
  Vec2 world = transform_.position();
  bool was = activeInHierarchy();
  // Holds ownership between the two lists; without it, erasing the entry would delete the object.
  std::unique_ptr<GameObject> self;
  if (parent_) {
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& c) { return c.get() == this; });
    self = std::move(*it);
    siblings.erase(it);
  } else {
    self = World::Get().TakeRoot(this);
  }
  parent_ = parent;
  if (parent)
    parent->children_.push_back(std::move(self));
  else
    World::Get().AddRoot(std::move(self));
  if (keepWorldPosition) transform_.SetPosition(world);
  bool now = activeInHierarchy();
  if (was != now) Propagate(now);
}

// Unlike Find, this also returns inactive children.
GameObject* GameObject::Child(std::string_view name) const {
  for (auto& c : children_)
    if (c->name_ == name && !c->destroyRequested_) return c.get();
  return nullptr;
}

// Direct children are tried before deeper ones. In "a/b" the first part is itself searched for at
// any depth, then "b" below that hit; only the first "a" found is followed.
GameObject* GameObject::FindChild(std::string_view path) const {
  auto slash = path.find('/');
  if (slash != std::string_view::npos) {
    GameObject* first = FindChild(path.substr(0, slash));
    return first ? first->FindChild(path.substr(slash + 1)) : nullptr;
  }
  if (auto* direct = Child(path)) return direct;
  for (auto& c : children_)
    if (auto* hit = c->FindChild(path)) return hit;
  return nullptr;
}

int GameObject::SiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : World::Get().roots();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return -1;
}

void GameObject::SetSiblingIndex(int index) {
  if (!parent_) return;  // roots keep creation order
  auto& list = parent_->children_;
  int from = SiblingIndex();
  // The last valid index is taken before the removal. With three children, index 2 is the end of
  // the remaining two, so the object lands last.
  index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  auto self = std::move(list[from]);
  list.erase(list.begin() + from);
  list.insert(list.begin() + index, std::move(self));
}

void GameObject::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()) - 1);
}

void GameObject::DontDestroyOnLoad() {
  // Only roots are marked persistent, so the object first leaves its parent, keeping its world
  // position.
  if (parent_) SetParent(nullptr, true);
  persistent_ = true;
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  // The back pointer is set before the World learns of the component. On an inactive object it is
  // registered but not activated; a later Propagate does that.
  raw->gameObject_ = this;
  components_.push_back(std::move(component));
  World::Get().Register(raw);
  if (activeInHierarchy() && !destroyRequested_) World::Get().Activate(raw);
  return raw;
}

}  // namespace engine
