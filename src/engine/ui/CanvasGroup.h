#pragma once
// Fades and gates a whole subtree: alpha multiplies down the tree; a group that is not
// interactable disables its buttons; one that does not block raycasts lets pointers through.
#include "engine/core/Component.h"

namespace engine {

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;

  FadeTarget Fade() override { return {&alpha, 2}; }
};

}  // namespace engine
