/*
 * Stores the rolled piece in info and switches the preview between its single and pair pictures;
 * the generator later builds the piece from info, not from the pictures.
 */
#include "puzzle/NextDices.h"

namespace puzzle {

void NextDices::GeneratePiece(bool isOnePiece, PieceValue value1, PieceValue value2) {
  info = NextDiceInfo{isOnePiece, value1, value2};
  if (singleGo) singleGo->SetActive(isOnePiece);
  if (doubleGo) doubleGo->SetActive(!isOnePiece);
  if (doubleImgGo) doubleImgGo->SetActive(!isOnePiece);
  if (isOnePiece) {
    if (singleImg) singleImg->sprite = sprDice[value1];
  } else {
    if (doubleImg[0]) doubleImg[0]->sprite = sprDice[value1];
    if (doubleImg[1]) doubleImg[1]->sprite = sprDice[value2];
  }
}

}  // namespace puzzle
