#pragma once
// Placement of a GameObject: anchors and pivot within the parent's rectangle, an anchored
// position, a size, a scale and a rotation (degrees, counter-clockwise). Positions are in
// reference pixels; a root object's parent rectangle is the whole reference screen.
#include "engine/Math.h"

namespace engine {

class GameObject;

// 2D affine map: p' = (a c; b d) p + (tx, ty).
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Affine operator*(const Affine& o) const;
  Affine Inverse() const;
  static Affine Trs(Vec2 t, float degrees, Vec2 s);
};

class RectTransform {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{0, 0};
  Vec2 sizeDelta{100, 100};
  Vec2 localScale{1, 1};
  float localRotation = 0;

  explicit RectTransform(GameObject* owner) : owner_(owner) {}

  Vec2 size() const;                 // the rectangle's size
  Rect rect() const;                 // the rectangle relative to the pivot, unscaled
  Vec2 localPosition() const;        // the pivot relative to the parent's pivot
  Affine localToWorld() const;
  Vec2 position() const;             // the pivot in reference space
  void SetPosition(Vec2 world);      // moves the pivot to a reference-space point
  float worldRotation() const;
  Vec2 lossyScale() const;
  Rect WorldBounds() const;          // axis-aligned bounds of the rectangle on screen
  Vec2 InverseTransformPoint(Vec2 world) const;  // into rect() space
  bool ContainsWorldPoint(Vec2 world) const;

  // Layout shortcuts.
  void SetSize(Vec2 size);           // the size the rectangle shows, whatever its anchors
  void Stretch();                    // fill the parent
  void Place(Vec2 anchor, Vec2 position, Vec2 size);  // anchor point = pivot, offset, size

 private:
  Vec2 ParentSize() const;
  Vec2 ParentPivot() const;
  GameObject* owner_;
};

}  // namespace engine
