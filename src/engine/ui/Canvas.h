#pragma once
// A screen-space canvas: the root of a layer of interface. Layers draw in the order of their
// canvas's sorting order (roots without a canvas count as 0), ties in creation order; inside a
// layer, parents draw before their children and children in sibling order. Raycasts walk the
// same order backwards, so what is drawn on top is hit first.
#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class GameObject;
class Painter;

class Canvas : public Component {
 public:
  int sortingOrder = 0;

  // Active objects in draw order.
  static std::vector<GameObject*> DrawOrder();
  static void ForEachInDrawOrder(const std::function<void(GameObject*)>& fn);
  // The last active object in draw order that `take` takes (the one drawn on top), found by
  // walking the order backwards; null when it takes none.
  static GameObject* TopmostWhere(const std::function<bool(const GameObject*)>& take);
  // Every enabled Graphic of every active object in draw order, with the alpha of the canvas
  // groups above it: the interface's frame, for the renderer.
  static void DrawAll(Painter& painter);
};

}  // namespace engine
