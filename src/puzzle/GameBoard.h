#pragma once
// The 5 × 5 board: finds groups of three or more orthogonally connected equal dice, merges them
// one group per scan (lowest level first) into the cell of the newest die, rescans until quiet,
// clears the 3 × 3 block around golden merges, and declares the game over at the end of a chain
// when every cell holds a die.
#include <array>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "puzzle/TileBoard.h"
#include "shell/Singleton.h"

namespace puzzle {

class Tile;

class GameBoard : public shell::Singleton<GameBoard>, public TileBoard {
 public:
  static constexpr int NUM_OF_TILES_PER_LINE = 5;
  static constexpr int limit_space_check = 4;
  static constexpr float MERGE_DONE = 0.75f;
  // The golden merge's shake of the board, fading out: how long and how far.
  static constexpr float SHAKE_TIME = 0.4f;
  static constexpr float SHAKE_REACH = 18;  // reference pixels

  using Grid = std::array<std::array<Tile*, NUM_OF_TILES_PER_LINE>, NUM_OF_TILES_PER_LINE>;

  // Cells live in the same scene as the board and go with it.
  Grid gameBoard{};
  int combo = 0;
  int currentMergeLevel = 0;
  int highestMergeLevelAchieved = 1;
  bool foundMatches = false;
  // Golden merges whose 3 × 3 clear has not happened yet: the board is not settled before.
  int pendingBlockClears = 0;

  void Awake() override;

  bool CanPlacePieceOnTile(int row, int col) const override;
  static bool ValidTile(int row, int column);
  Tile* GetTileAt(int row, int col) const override { return gameBoard[row][col]; }
  void ResetCombo() override { combo = 0; }
  static void CopyBoard(const Grid& source, Grid& destination) { destination = source; }
  static void TestTile(int x, int y, Grid& toTest, Tile* currentTile, std::vector<Tile*>& collector);
  void MatchAndClear() override;
  engine::Routine StartMerging(std::vector<std::vector<Tile*>> allMerges);
  engine::Routine DoubleCheck();
  engine::Routine TopLevelMerge(engine::Handle<Tile> highestValueTile);
  std::vector<Tile*> SurroundingTiles(int row, int column) const;
  // The five cells of a row or a column; empty outside the board. The other argument is not read.
  std::vector<Tile*> AllRowTiles(int row, int col) const;
  std::vector<Tile*> AllColumnTiles(int row, int col) const;
  // The power-ups' clears: every die of the block, row or column is removed with a puff.
  void BombUsed(int row, int col) override;
  void ClearRowUsed(int row, int col) override;
  void ClearColumnUsed(int row, int col) override;
  bool isGameOver() const;
  bool AreTilesMerging() const;
  bool CheckOnlyLimitSpaceLeft() const;
  bool CheckForDoubleSpace() const;
  void CalculateMergeLevelAchieved(Tile* highestValueTile);
  int GetHighestMergeLevelAchieved() const { return highestMergeLevelAchieved; }

  // The groups one scan would find, in merge order (the search of MatchAndClear without
  // acting on it). Groups that hold a receiving cell or a sliding die are left out and reported
  // through `deferred`, so a placement made during a chain never moves a die twice.
  std::vector<std::vector<Tile*>> FindGroups(bool* deferred = nullptr) const;

 private:
  void ScoreMerge(engine::Handle<Tile> receiving, int moved);
  // The biggest moment of the game, before its block clears: a golden burst over the die, the
  // chime, a shake of the board and a strong rumble.
  void CelebrateGoldenMerge(Tile& centre);
  engine::Routine Shake();
  int shakes_ = 0;  // shakes running; the first one took the rest position
  engine::Vec2 shakeRest_;
  static void ClearDice(const std::vector<Tile*>& cells);
};

}  // namespace puzzle
