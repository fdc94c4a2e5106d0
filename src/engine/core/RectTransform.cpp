/*
 * Turns anchors, pivot, offset, scale and rotation into matrices. Nothing is cached: size and
 * position are worked out from the parent on each call, so a change to an ancestor shows at once,
 * at the cost of a climb to the root. The local origin is the pivot, and a transform without a
 * parent is measured against the reference screen with a centred pivot.
 */
#include "engine/core/RectTransform.h"

#include <algorithm>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"

namespace engine {

Affine Affine::operator*(const Affine& o) const {
  // The right-hand map is applied first, so parent * child takes a child point into the parent's
  // space.
  return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d,
          b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Affine Affine::Inverse() const {
  float det = a * d - b * c;
  // A scale of zero on either axis has no inverse; the identity is returned, so the caller's point
  // passes through unchanged.
  if (det == 0) return {};
  float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Affine Affine::Trs(Vec2 t, float degrees, Vec2 s) {
  if (degrees == 0) return {s.x, 0, 0, s.y, t.x, t.y};  // the common case, without sin and cos
  float r = degrees * std::numbers::pi_v<float> / 180.f;
  float cs = std::cos(r), sn = std::sin(r);
  return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

Vec2 RectTransform::ParentSize() const {
  if (owner_ && owner_->parent()) return owner_->parent()->transform().size();
  return {Screen::kReferenceWidth, Screen::kReferenceHeight};
}

Vec2 RectTransform::ParentPivot() const {
  if (owner_ && owner_->parent()) return owner_->parent()->transform().pivot;
  return {0.5f, 0.5f};
}

Vec2 RectTransform::size() const { return SizeIn(ParentSize()); }
Rect RectTransform::rect() const { return RectIn(ParentSize()); }

Vec2 RectTransform::localPosition() const { return LocalPositionIn(ParentSize(), ParentPivot()); }

Affine RectTransform::localMatrix() const { return LocalMatrixIn(ParentSize(), ParentPivot()); }

Affine RectTransform::LocalMatrixIn(Vec2 parentSize, Vec2 parentPivot) const {
  return Affine::Trs(LocalPositionIn(parentSize, parentPivot), localRotation, localScale);
}

Affine RectTransform::localToWorld() const {
  Affine local = localMatrix();
  if (owner_ && owner_->parent()) return owner_->parent()->transform().localToWorld() * local;
  return local;
}

Vec2 RectTransform::position() const { return localToWorld().Apply({0, 0}); }

void RectTransform::SetPosition(Vec2 world) {
  Vec2 local = world;
  if (owner_ && owner_->parent()) local = owner_->parent()->transform().localToWorld().Inverse().Apply(world);
  // The offset enters the local position unscaled, so adding the difference lands the pivot on the
  // target while anchors and size stay as they are.
  anchoredPosition += local - localPosition();
}

float RectTransform::worldRotation() const {
  float r = localRotation;
  for (GameObject* p = owner_ ? owner_->parent() : nullptr; p; p = p->parent()) r += p->transform().localRotation;
  return r;
}

Vec2 RectTransform::lossyScale() const {
  Vec2 s = localScale;
  // Scales are multiplied axis by axis, leaving the ancestors' rotations out.
  for (GameObject* p = owner_ ? owner_->parent() : nullptr; p; p = p->parent()) {
    s.x *= p->transform().localScale.x;
    s.y *= p->transform().localScale.y;
  }
  return s;
}

Rect RectTransform::WorldBounds() const { return WorldBounds(rect()); }

Rect RectTransform::WorldBounds(const Rect& r) const { return localToWorld().Bounds(r); }

Vec2 RectTransform::InverseTransformPoint(Vec2 world) const { return localToWorld().Inverse().Apply(world); }

// The point is taken back into local space, so a rotated rectangle is tested by its real shape,
// not its wider bounds.
bool RectTransform::ContainsWorldPoint(Vec2 world) const { return rect().Contains(InverseTransformPoint(world)); }

void RectTransform::SetSize(Vec2 s) {
  Vec2 ps = ParentSize();
  // Inverts SizeIn: with a parent 400 wide and anchors at 0.25 and 0.75, the anchors span 200, so
  // a width of 250 needs a sizeDelta of 50.
  sizeDelta = {s.x - ps.x * (anchorMax.x - anchorMin.x), s.y - ps.y * (anchorMax.y - anchorMin.y)};
}

void RectTransform::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  sizeDelta = {0, 0};
  anchoredPosition = {0, 0};
}

void RectTransform::Place(Vec2 anchor, Vec2 position, Vec2 s) {
  // With pivot and anchor equal, a zero offset lines up the same point of both rectangles: {0, 0}
  // puts the lower-left corner on the parent's lower-left corner.
  anchorMin = anchorMax = pivot = anchor;
  anchoredPosition = position;
  sizeDelta = s;
}

}  // namespace engine
