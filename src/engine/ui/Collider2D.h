#pragma once
// An overlap shape: a box in the object's rect space that raises OnTriggerEnter2D and
// OnTriggerExit2D on the components of both objects when it begins or stops overlapping another
// (see Overlap.h). It takes part while it is enabled on an active object.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Collider2D final : public Component {
 public:
  // A pair raises events when at least one of its shapes is a trigger; two solid shapes pass
  // through each other silently.
  bool isTrigger = true;
  // The box's size; without one it follows the object's rect as that changes.
  std::optional<Vec2> size;
  // The box's centre relative to the rect's centre.
  Vec2 offset{0, 0};

  ~Collider2D() override;

  Rect LocalBox() const;     // in rect() space
  Rect LocalBox(const Rect& rect) const;  // the same for the object's rect, already known
  Rect WorldBounds() const;  // axis-aligned, reference space

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Overlaps;
  int slot_ = -1;  // index among the shapes taking part, -1 while out
};

inline Rect Collider2D::LocalBox(const Rect& r) const {
  Vec2 s = size.value_or(Vec2{r.w, r.h});
  Vec2 c = r.Center() + offset;
  return {c.x - s.x * 0.5f, c.y - s.y * 0.5f, s.x, s.y};
}

}  // namespace engine
