/*
 * Searches all components of the world when one is enabled and destroys the whole object of each
 * other itemDestroyer, skipping those already destroyed.
 */
#include "economy/itemDestroyer.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace economy {

void itemDestroyer::OnEnable() {
  for (engine::Component* c : engine::World::Get().components()) {
    auto* other = dynamic_cast<itemDestroyer*>(c);
    if (other && other != this && !other->IsDestroyed()) engine::GameObject::Destroy(other->gameObject());
  }
}

}  // namespace economy
