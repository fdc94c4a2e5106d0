#pragma once
// Placement of a GameObject: anchors and pivot within the parent's rectangle, an anchored
// position, a size, a scale and a rotation (degrees, counter-clockwise). Positions are in
// reference pixels; a root object's parent rectangle is the whole reference screen.
#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

// 2D affine map: p' = (a c; b d) p + (tx, ty).
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Affine operator*(const Affine& o) const;
  Affine Inverse() const;
  Rect Bounds(const Rect& r) const;  // axis-aligned bounds of the mapped rectangle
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
  Affine localMatrix() const;        // rect space to the parent's rect space
  // The same given the parent's size and pivot, for code that walks down the tree and knows
  // them already (the forms above climb to the root on every call).
  Vec2 SizeIn(Vec2 parentSize) const;
  Rect RectIn(Vec2 parentSize) const;
  Vec2 LocalPositionIn(Vec2 parentSize, Vec2 parentPivot) const;
  Affine LocalMatrixIn(Vec2 parentSize, Vec2 parentPivot) const;
  Affine localToWorld() const;
  Vec2 position() const;             // the pivot in reference space
  void SetPosition(Vec2 world);      // moves the pivot to a reference-space point
  float worldRotation() const;
  Vec2 lossyScale() const;
  Rect WorldBounds() const;          // axis-aligned bounds of the rectangle on screen
  Rect WorldBounds(const Rect& local) const;  // the same for any rectangle in rect() space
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

// Inline: the overlap step runs these for every shape every frame.

inline Rect Affine::Bounds(const Rect& r) const {
  if (b == 0 && c == 0) {  // no rotation: the corners map straight
    float x0 = a * r.x + tx, x1 = a * (r.x + r.w) + tx, y0 = d * r.y + ty, y1 = d * (r.y + r.h) + ty;
    return {std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0), std::abs(y1 - y0)};
  }
  Vec2 corners[4] = {Apply({r.x, r.y}), Apply({r.x + r.w, r.y}), Apply({r.x, r.y + r.h}),
                     Apply({r.x + r.w, r.y + r.h})};
  float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
  for (auto& p : corners) {
    minX = std::min(minX, p.x); maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y); maxY = std::max(maxY, p.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

inline Vec2 RectTransform::SizeIn(Vec2 ps) const {
  return {ps.x * (anchorMax.x - anchorMin.x) + sizeDelta.x, ps.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

inline Rect RectTransform::RectIn(Vec2 parentSize) const {
  Vec2 s = SizeIn(parentSize);
  return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

inline Vec2 RectTransform::LocalPositionIn(Vec2 ps, Vec2 pp) const {
  Vec2 parentLowerLeft{-pp.x * ps.x, -pp.y * ps.y};
  Vec2 anchor{Lerp(anchorMin.x, anchorMax.x, pivot.x), Lerp(anchorMin.y, anchorMax.y, pivot.y)};
  return parentLowerLeft + Vec2{ps.x * anchor.x, ps.y * anchor.y} + anchoredPosition;
}

}  // namespace engine
