#pragma once
// 2D overlap shapes (Collider2D): enabled shapes of active objects whose world rectangles begin
// or stop intersecting raise OnTriggerEnter2D / OnTriggerExit2D on the components of both
// objects, in frame step 5 (exits before enters). A shape that is disabled, deactivated or
// destroyed while overlapping raises the exit at once, while both shapes still exist; the side
// that went away hears it only if its object is still active (a disabled shape on a live
// object). Shapes on the same object never pair.
namespace engine {

class Collider2D;

class Overlaps {
 public:
  static void Step();
  static void Reset();

 private:
  friend class Collider2D;
  static void Add(Collider2D* collider);
  static void Remove(Collider2D* collider);  // with exits for the pairs it leaves
  static void Forget(Collider2D* collider);  // without
};

}  // namespace engine
