#include "engine/ui/RowLayout.h"

#include "engine/core/GameObject.h"

namespace engine {

namespace {
std::vector<GameObject*> Shown(const GameObject& row) {
  std::vector<GameObject*> shown;
  for (const auto& child : row.children())
    if (child->activeSelf() && !child->IsDestroyed()) shown.push_back(child.get());
  return shown;
}
}  // namespace

void RowLayout::Update() {
  if (!arranged_ || spacing != laidSpacing_ || Shown(*gameObject()) != laid_) Arrange();
}

void RowLayout::Arrange() {
  laid_ = Shown(*gameObject());
  laidSpacing_ = spacing;
  arranged_ = true;
  float width = 0;
  for (GameObject* child : laid_) width += child->transform().size().x;
  if (!laid_.empty()) width += spacing * static_cast<float>(laid_.size() - 1);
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
