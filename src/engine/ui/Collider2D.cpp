#include "engine/ui/Collider2D.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Overlap.h"

namespace engine {

// A shape freed without passing through OnDisable (the tree dropped wholesale) must not stay
// behind as a dangling entry.
Collider2D::~Collider2D() {
  if (slot_ >= 0) Overlaps::Forget(this);
}

Rect Collider2D::LocalBox() const { return LocalBox(transform().rect()); }

Rect Collider2D::WorldBounds() const { return transform().WorldBounds(LocalBox()); }

void Collider2D::OnEnable() { Overlaps::Add(this); }
void Collider2D::OnDisable() { Overlaps::Remove(this); }

}  // namespace engine
