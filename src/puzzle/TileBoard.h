#pragma once

namespace puzzle {

// What a cell asks of the board it lies on when a piece is dropped on it: whether cells are
// free, the cell at a place, a new move's combo, the merge scan and the power-ups' clears. The
// board implements it and includes the cell, so the cell never names the board.
class Tile;

class TileBoard {
 public:
  virtual bool CanPlacePieceOnTile(int row, int col) const = 0;
  virtual Tile* GetTileAt(int row, int col) const = 0;
  // A piece placed by the player starts a new move: merges count their combo from nothing.
  virtual void ResetCombo() = 0;
  virtual void MatchAndClear() = 0;
  virtual void BombUsed(int row, int col) = 0;
  virtual void ClearRowUsed(int row, int col) = 0;
  virtual void ClearColumnUsed(int row, int col) = 0;

 protected:
  ~TileBoard() = default;
};

}  // namespace puzzle
