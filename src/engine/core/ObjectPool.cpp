/*
 * Idle objects wait in a list of weak handles, used last in, first out. Get and IdleCount first
 * drop the entries that have died, and the factory runs only when none are left.
 */
#include "engine/core/ObjectPool.h"

#include <algorithm>

namespace engine {

void ObjectPool::ForgetDestroyed() {
  std::erase_if(idle_, [](const Handle<GameObject>& h) { return !h || h->IsDestroyed(); });
}

GameObject* ObjectPool::Get(GameObject* parent) {
  ForgetDestroyed();
  GameObject* object = nullptr;
  if (!idle_.empty()) {
    object = idle_.back().get();
    idle_.pop_back();
  } else if (factory_) {
    object = factory_();
  }
  if (!object) return nullptr;
  // The parent is set before activation, so the object becomes active in its new place.
  if (object->parent() != parent) object->SetParent(parent);
  object->SetActive(true);
  return object;
}

void ObjectPool::Return(GameObject* object) {
  if (!object || object->IsDestroyed()) return;
  object->SetActive(false);
  // A second Return of the same object must not list it twice, or two Get calls would hand it out
  // to two users.
  bool known = std::any_of(idle_.begin(), idle_.end(), [&](const auto& h) { return h.get() == object; });
  if (!known) idle_.push_back(object->handle());
}

size_t ObjectPool::IdleCount() {
  ForgetDestroyed();
  return idle_.size();
}

}  // namespace engine
