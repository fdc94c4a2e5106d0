/*
 * Reaches a component's transform through its object and passes a change of its enabled flag on to
 * the world.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

RectTransform& Component::transform() const { return gameObject_->transform(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Not yet attached or already being destroyed: only the flag changes.
  if (!gameObject_ || destroyRequested_) return;
  if (enabled && gameObject_->activeInHierarchy())
    World::Get().Activate(this);
  else if (!enabled)
    World::Get().Deactivate(this);
}

}  // namespace engine
