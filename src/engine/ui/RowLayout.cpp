/*
 * Places the shown children of a row around its middle. Update compares the children and spacing
 * with those last laid out and calls Arrange when they differ; widths are not compared, so a
 * resize alone does not trigger it.
 */
#include "engine/ui/RowLayout.h"

#include "engine/core/GameObject.h"

namespace engine {

namespace {
bool IsShown(const GameObject& child) { return child.activeSelf() && !child.IsDestroyed(); }

std::vector<GameObject*> Shown(const GameObject& row) {
  std::vector<GameObject*> shown;
  for (const auto& child : row.children())
    if (IsShown(*child)) shown.push_back(child.get());
  return shown;
}

// Whether the row's shown children are still, in order, the ones laid out (checked each frame,
// so without gathering them).
bool SameShown(const GameObject& row, const std::vector<GameObject*>& laid) {
  size_t k = 0;
  for (const auto& child : row.children()) {
    if (!IsShown(*child)) continue;
    // The length is tested first, so an added child never reads past the end.
    if (k == laid.size() || laid[k] != child.get()) return false;
    ++k;
  }
  return k == laid.size();
}
}  // namespace

void RowLayout::Update() {
  if (!arranged_ || spacing != laidSpacing_ || !SameShown(*gameObject(), laid_)) Arrange();
}

void RowLayout::Arrange() {
  laid_ = Shown(*gameObject());
  laidSpacing_ = spacing;
  arranged_ = true;
  float width = 0;
  for (GameObject* child : laid_) width += child->transform().size().x;
  // The guard matters: size() is unsigned, so an empty row would wrap around.
  if (!laid_.empty()) width += spacing * static_cast<float>(laid_.size() - 1);
  // Widths 100 and 50 with spacing 10 make 160: left starts at -80 and the centres fall at -30 and
  // 55.
  float left = -width / 2;
  for (GameObject* child : laid_) {
    RectTransform& t = child->transform();
    const float w = t.size().x;
    t.anchorMin.x = t.anchorMax.x = t.pivot.x = 0.5f;
    t.anchoredPosition.x = left + w / 2;
    left += w + spacing;
  }
}

}  // namespace engine
