#pragma once
// Reorders the drawing inside one subtree. Under an object with a SortingGroup, objects draw by
// their layer (a DrawLayer's `layer`, passed on to its children; 0 without one), ties in tree
// order. A board can so draw every cell background before any die, whichever cell holds the die,
// and a die sliding out of its cell is never cut by the cells drawn after it. Raycasts follow the
// same order backwards.
#include "engine/core/Component.h"

namespace engine {

class SortingGroup : public Component {};

class DrawLayer : public Component {
 public:
  int layer = 0;
};

}  // namespace engine
