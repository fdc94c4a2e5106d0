/*
 * Spins the arrow's root object with a tween and passes a turn request on to the tray's pair.
 */
#include "puzzle/Arrows.h"

#include "engine/core/Tween.h"
#include "puzzle/DragHandler.h"

namespace puzzle {

void Arrows::Rotate(ArrowRotateType type) {
  if (!root) return;
  bool half = type == ArrowRotateType::Half;
  float to = root->transform().localRotation + (half ? -180.f : -90.f);
  // A half turn gets twice the time, so both kinds average the same speed.
  engine::Tweens::Rotate(root, to, half ? 2 * duration : duration);
}

void Arrows::OnTurn() { DragHandler::TapTrayPair(); }

}  // namespace puzzle
