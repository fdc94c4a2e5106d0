#pragma once
// Base of everything drawn: a colour (its alpha multiplies with the canvas groups above it)
// and whether it is a raycast target for pointer events.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/CanvasGroupChain.h"

namespace engine {

class Painter;

class Graphic : public Component {
 public:
  Color color = Color::White();
  // Multiplies `color` on top, so a button can tint its graphic without losing the colour set.
  Color tint = Color::White();
  bool raycastTarget = true;

  // Draws this graphic with the alpha of the canvas groups above it already applied.
  virtual void Draw(Painter& painter, float alpha) = 0;
  // Alpha of the canvas groups from this object up to the root.
  float InheritedAlpha() const { return groups_.Alpha(*gameObject()); }
  // No canvas group above lets pointers through this graphic.
  bool GroupsBlockRaycasts() const { return groups_.BlocksRaycasts(*gameObject()); }
  // `color` × `tint` with its alpha multiplied by `alpha`: the colour to draw with.
  Color DrawColor(float alpha) const;

  FadeTarget Fade() override { return {&color.a, 1}; }

 private:
  CanvasGroupChain groups_;
};

}  // namespace engine
