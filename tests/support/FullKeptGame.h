#pragma once
// A kept game with every cell of the board taken and every other field set: no two neighbours
// hold the same level, so the board merges nothing, and every stamp is earlier than the piece
// count. The tests of the kept game's text and the benchmarks of resuming share it.
#include "persistence/KeptGameSave.h"

inline persistence::KeptGame FullKeptGame() {
  persistence::KeptGame game;
  for (int r = 0; r < persistence::KeptGame::SIDE; ++r)
    for (int c = 0; c < persistence::KeptGame::SIDE; ++c) {
      // Neighbours in a row differ by 1, in a column by 5, both counted modulo 7.
      game.levels[r][c] = (r * 5 + c) % 7 + 1;
      game.stamps[r][c] = r * 5 + c + 1;
    }
  game.tray = {persistence::KeptPiece::Kind::Pair, {2, 5}, 3};
  game.next = {persistence::KeptPiece::Kind::Single, {4, 0}, 0};
  game.slots = {persistence::KeptSlot::GoldenDie, persistence::KeptSlot::None, persistence::KeptSlot::RowClear};
  game.score = 12345;
  game.giftPercent = 66;
  game.giftMarks = 2;
  game.highestMergeLevel = 6;
  game.combo = 2;
  game.totalPieces = 40;
  return game;
}
