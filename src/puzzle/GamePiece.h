#pragma once
// One die: its level and picture, its placement stamp, and whether it may still be dragged.
#include <array>
#include <memory>

#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/core/Math.h"
#include "puzzle/KeptChanges.h"
#include "puzzle/PieceValue.h"

namespace puzzle {

class GamePiece : public engine::Component {
 public:
  PieceValue pieceValue = levelOne;  // written through the calls below, which mark the change
  engine::Image* gamePieceImage = nullptr;
  std::array<std::shared_ptr<engine::Sprite>, PIECE_LEVELS> sprites;
  engine::RectTransform* rectTransform = nullptr;
  bool isPowerUp = false;
  bool isDraggable = false;
  engine::Vec2 centerPivot{0.5f, 0.5f};
  // True while the die slides into a merge; a scan leaves its group alone meanwhile.
  bool isSliding = false;
  // Set once a cell holds the die: a die put straight onto the board (a continued game) starts
  // there and must never become draggable.
  bool isHeld = false;

  void Start() override;
  void InitialPieceValue(PieceValue value);
  void IncreasePieceValue();
  void CenterImage();
  void DestroyPiece();
  PieceValue GetPieceValue() const { return pieceValue; }
  void SetPieceValue(PieceValue value) {
    pieceValue = value;
    KeptChanges::Mark();
  }
  bool isGamePieceDraggable() const { return isDraggable; }
  void SetIsGamePieceDraggable(bool draggable) { isDraggable = draggable; }
  int idNum() const { return idNum_; }
  void SetIdNum(int id) {
    idNum_ = id;
    KeptChanges::Mark();
  }

 private:
  void ShowLevel();
  int idNum_ = 0;
};

}  // namespace puzzle
