/*
 * Sets and raises a die's value, keeping its picture in step and marking the change so that
 * GameKeeper notices it.
 */
#include "puzzle/GamePiece.h"

#include "engine/core/GameObject.h"

namespace puzzle {

void GamePiece::Start() {
  rectTransform = &transform();
  isDraggable = !isHeld;
}

void GamePiece::InitialPieceValue(PieceValue value) {
  pieceValue = value;
  KeptChanges::Mark();
  ShowLevel();
}

void GamePiece::IncreasePieceValue() {
  if (pieceValue > levelSix) return;  // the golden die never changes
  // From levelSix this still steps once, to the golden die.
  pieceValue = static_cast<PieceValue>(pieceValue + 1);
  KeptChanges::Mark();
  ShowLevel();
}

void GamePiece::ShowLevel() {
  // The value is the index, so sprites must follow the order of PieceValue.
  if (gamePieceImage) gamePieceImage->sprite = sprites[pieceValue];
}

void GamePiece::CenterImage() {
  auto& t = transform();
  t.pivot = t.anchorMin = t.anchorMax = centerPivot;
}

void GamePiece::DestroyPiece() { engine::GameObject::Destroy(gameObject()); }

}  // namespace puzzle
