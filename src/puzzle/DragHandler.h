#pragma once
// Turns pointer events on a tray piece into play: drags a die, a pair or a power-up over the
// board, picks the drop cell when the finger lifts, returns a refused piece to the tray, and
// turns a pair a quarter turn on a tap. Every draggable object carries one; a pair's container
// carries one too, for presses in the gap between its dice, so that the pair answers as one piece.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/ProcessReset.h"
#include "shell/Singleton.h"

namespace puzzle {

class Tutorials;

class DragHandler : public shell::Singleton<DragHandler> {
 public:
  // The object whose pointer event is being handled; read by the drop cell.
  static inline engine::Handle<engine::GameObject> objectBeingDragged;
  static inline engine::ResetsWithProcess<engine::Handle<engine::GameObject>> objectBeingDraggedReset_{objectBeingDragged, "DragHandler::objectBeingDragged"};

  engine::Vec2 startPosition;
  engine::Handle<engine::GameObject> startParent;
  engine::Handle<engine::GameObject> objectToMove;
  engine::RectTransform* backgroundPanelRectTransform = nullptr;
  engine::Vec2 leftPivot{0, 0.5f}, centerPivot{0.5f, 0.5f}, rightPivot{1, 0.5f};
  std::string dropParticle;              // effect template; empty for none
  engine::Vec2 position_added{0, 1};     // world units: the piece floats above a finger (not a mouse)
  Tutorials* tutorial = nullptr;

  DragHandler();
  void Start() override;
  void OnBeginDrag(engine::PointerEvent& e) override;
  void OnDrag(engine::PointerEvent& e) override;
  void OnEndDrag(engine::PointerEvent& e) override;
  void OnPointerClick(engine::PointerEvent& e) override;
  // Turns the pair of `piece` (a die of it, or its container) as a tap does, without the
  // tutorial's checks.
  static void Rotate(engine::GameObject* piece);
  // A tap on the tray's pair from beside it (the turn arrow, the turn key), with the tutorial's
  // rules for a tap on the pair; nothing while the tray holds no pair or a drag is under way.
  static void TapTrayPair();

  // The offset above the finger in reference pixels.
  engine::Vec2 FloatOffset() const;
  // What the held piece is lifted by in this gesture: a finger would hide it, a mouse pointer
  // does not, so with a mouse the held die's centre stays under the pointer.
  engine::Vec2 Lift(const engine::PointerEvent& e) const;

 private:
  bool DragAllowed() const;
  bool Guarded() const;
  static void SetHitTest(engine::GameObject* o, bool on);
  // The die a drop cell reads as dragged: this object, or on a pair's container its first die,
  // whose overlap box picks the cell.
  engine::GameObject* HeldObject();
  engine::Vec2 grip_;  // the held die's position relative to what moves (a pair's container)
};

}  // namespace puzzle
