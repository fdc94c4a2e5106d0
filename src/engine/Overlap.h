#pragma once
// 2D overlap shapes: enabled shapes of active objects whose world rectangles begin or stop
// intersecting raise OnTriggerEnter2D / OnTriggerExit2D on the components of both objects.
namespace engine {

class Overlaps {
 public:
  static void Step();
  static void Reset();
};

}  // namespace engine
