#pragma once
// Pointer input: presses, moves and releases (in reference-space positions) are queued by the
// backend or the driver and become click and drag events in frame step 3.
#include "engine/Math.h"

namespace engine {

class GameObject;

struct PointerEvent {
  Vec2 position;       // reference space
  Vec2 pressPosition;
  Vec2 delta;          // since the previous event
  GameObject* pointerPress = nullptr;
  GameObject* pointerDrag = nullptr;
  bool dragging = false;
};

class EventSystem {
 public:
  static EventSystem& Get();

  // Queued by the backend or the driver (reference-space positions); handled in step 3.
  void PointerDown(Vec2 position);
  void PointerMove(Vec2 position);
  void PointerUp(Vec2 position);

  // A press that moves farther than this (reference pixels) becomes a drag.
  float dragThreshold = 10;

  void Process();
  void Reset();
};

}  // namespace engine
