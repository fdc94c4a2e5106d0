/*
 * Holds the preview of the next piece: info has a value while a rolled piece waits and is empty
 * once the generator has taken it.
 */
#pragma once
// The small preview of the next piece.
#include <array>
#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "puzzle/NextDiceInfo.h"

namespace puzzle {

class NextDices : public engine::Component {
 public:
  // Indexed directly by PieceValue, levelOne at 0 to levelSeven at 6.
  std::array<std::shared_ptr<engine::Sprite>, PIECE_LEVELS> sprDice;
  engine::GameObject* singleGo = nullptr;
  engine::Image* singleImg = nullptr;
  engine::GameObject* doubleGo = nullptr;
  engine::GameObject* doubleImgGo = nullptr;
  std::array<engine::Image*, 2> doubleImg{};
  std::optional<NextDiceInfo> info;

  void GeneratePiece(bool isOnePiece, PieceValue value1, PieceValue value2 = levelOne);
};

}  // namespace puzzle
