#pragma once
// Pointer input: presses, moves and releases (in reference-space positions) are queued by the
// backend or the driver and become click and drag events in frame step 3.
//
// A press hits the topmost raycast target under it (the reverse of the draw order); that target
// takes the press even when nothing near it listens, so what lies below never sees it. Events
// go to the nearest object, from the target up the tree, with a live component whose pointer
// mask holds the event, and to every such component on that object. A drag begins once the
// pointer, still pressed, has moved more than `dragThreshold` from where it went down, and then
// suppresses the click; a click is a release over the same click handler that took the press.
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {

class Component;
class GameObject;

// What made a gesture: a finger hides what it holds, a mouse pointer does not.
enum class PointerSource { Mouse, Touch };

struct PointerEvent {
  Vec2 position;       // reference space
  Vec2 pressPosition;
  Vec2 delta;          // since the previous event
  GameObject* pointerPress = nullptr;  // the click handler's object, else the object pressed
  GameObject* pointerDrag = nullptr;   // the drag handler's object
  bool dragging = false;
  PointerSource source = PointerSource::Mouse;  // of the press that began the gesture
};

class EventSystem {
 public:
  static EventSystem& Get();

  // Queued by the backend or the driver (reference-space positions); handled in step 3.
  void PointerDown(Vec2 position, PointerSource source = PointerSource::Mouse);
  void PointerMove(Vec2 position);
  void PointerUp(Vec2 position);

  // A press that moves farther than this (reference pixels) becomes a drag.
  float dragThreshold = kDefaultDragThreshold;
  static constexpr float kDefaultDragThreshold = 10;

  // The object of the topmost raycast target under a reference-space point, or null.
  GameObject* Raycast(Vec2 position) const;

  // The pointer as of the events handled so far.
  bool IsPointerDown() const { return down_; }
  bool IsDragging() const { return dragging_; }
  Vec2 PointerPosition() const { return position_; }

  // First-touch reading: what the pointer did in this frame's input step.
  bool PressedThisFrame() const { return pressedThisFrame_; }
  Vec2 PressedPosition() const { return pressedPosition_; }  // of the frame's first press
  bool MovedThisFrame() const { return movedThisFrame_; }
  bool ReleasedThisFrame() const { return releasedThisFrame_; }

  void Process();
  void Reset();

 private:
  enum class Kind { Down, Move, Up };
  struct Queued {
    Kind kind;
    Vec2 position;
    PointerSource source = PointerSource::Mouse;
  };
  using Step = void (Component::*)(PointerEvent&);

  void Press(Vec2 position, PointerSource source);
  void Move(Vec2 position);
  void Release(Vec2 position);
  void Send(const Handle<GameObject>& handler, unsigned mask, Step step);
  void EndGesture();

  std::vector<Queued> queue_;
  std::vector<Queued> handling_;
  Vec2 position_;
  Vec2 delta_;
  bool pressedThisFrame_ = false;
  Vec2 pressedPosition_;
  bool movedThisFrame_ = false;
  bool releasedThisFrame_ = false;

  // The gesture in progress, from press to release.
  bool down_ = false;
  bool dragging_ = false;
  Vec2 pressPosition_;
  PointerSource source_ = PointerSource::Mouse;
  Handle<GameObject> pressed_;
  Handle<GameObject> clickHandler_;
  Handle<GameObject> dragHandler_;
};

}  // namespace engine
