#include "engine/ui/Graphic.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/core/GameObject.h"

namespace engine {

float Graphic::InheritedAlpha() const {
  float a = 1;
  for (const GameObject* o = gameObject(); o; o = o->parent())
    if (auto* g = o->GetComponent<CanvasGroup>(); g && g->enabled()) a *= g->alpha;
  return a;
}

Color Graphic::DrawColor(float alpha) const {
  return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * alpha};
}

}  // namespace engine
