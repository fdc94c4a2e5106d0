/*
 * Runs the chain of merges on the grid of cells that Awake looks up. MatchAndClear scans for
 * groups and starts two coroutines: StartMerging merges the first group, and DoubleCheck waits for
 * the cells to settle, then scans again or tests for the end of the game. The flag foundMatches
 * links them and decides whether the chain goes on. The merge's callback scores it, and a result
 * above levelSix also starts a delayed clear of the cells around it. The power-ups share that
 * clearing code but start no scan here.
 */
#include "puzzle/GameBoard.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "shell/FormulaType.h"
#include "shell/GameStatics.h"
#include "puzzle/GameStats.h"
#include "puzzle/GeneratePieces.h"
#include "puzzle/Tile.h"
#include "puzzle/Tutorials.h"
#include "shell/Sounds.h"
#include "shell/UIManager.h"
#include "shell/Vibration.h"

using engine::GameObject;
using shell::FormulaType;
using shell::GameStatics;
using shell::Sounds;
using shell::UIManager;
using shell::Vibration;

namespace puzzle {

namespace {
constexpr int N = GameBoard::NUM_OF_TILES_PER_LINE;

// An empty cell reads as -1, which is no valid index into a die's sprites and so no real level.
int LevelAt(const Tile* t) { return t->gamePiece() ? t->gamePiece()->GetPieceValue() : -1; }

bool Busy(const Tile* t) { return t->isMerging || (t->gamePiece() && t->gamePiece()->isSliding); }
}  // namespace

void GameBoard::Awake() {
  if (!RegisterSingleton()) return;
  for (int r = 0; r < N; ++r)
    for (int c = 0; c < N; ++c) {
      // Names count from one while the grid counts from zero: gameBoard[0][4] is
      // "TileRow1Column5". A cell that is not found stays null, so the loops over the grid test
      // for null.
      std::string name = "TileRow" + std::to_string(r + 1) + "Column" + std::to_string(c + 1);
      GameObject* cell = GameObject::Find(name);
      Tile* tile = cell ? cell->GetComponent<Tile>() : nullptr;
      if (!tile) {
        engine::Log::Error("board cell \"{}\" is missing", name);
        continue;
      }
      tile->row = r;
      tile->column = c;
      gameBoard[r][c] = tile;
    }
}

bool GameBoard::ValidTile(int row, int column) { return row >= 0 && row < N && column >= 0 && column < N; }

// False outside the board and for a missing cell, so callers may probe past the edge without a
// range check of their own.
bool GameBoard::CanPlacePieceOnTile(int row, int col) const {
  if (!ValidTile(row, col) || !gameBoard[row][col]) return false;
  return gameBoard[row][col]->gamePiece() == nullptr;
}

// Flood fill over equal neighbours, x being the row and y the column. A null currentTile marks the
// starting cell, whose level the group must share. Collected cells are struck out of toTest, so
// the caller passes a copy of the board. A die of another level is left in the grid for a group of
// its own.
void GameBoard::TestTile(int x, int y, Grid& toTest, Tile* currentTile, std::vector<Tile*>& collector) {
  Tile* here = toTest[x][y];
  if (!here || !here->gamePiece()) return;
  if (!currentTile) {
    currentTile = here;
  } else if (LevelAt(here) != LevelAt(currentTile)) {
    return;
  }
  collector.push_back(here);
  // Struck out before the recursion; otherwise two equal neighbours would visit each other without
  // end.
  toTest[x][y] = nullptr;
  if (x > 0) TestTile(x - 1, y, toTest, currentTile, collector);
  if (y > 0) TestTile(x, y - 1, toTest, currentTile, collector);
  if (x < N - 1) TestTile(x + 1, y, toTest, currentTile, collector);
  if (y < N - 1) TestTile(x, y + 1, toTest, currentTile, collector);
}

std::vector<std::vector<Tile*>> GameBoard::FindGroups(bool* deferred) const {
  Grid copy;
  // One copy serves the whole scan, so a die lands in at most one group however many starting
  // cells touch it.
  CopyBoard(gameBoard, copy);
  std::vector<std::vector<Tile*>> allMerges;
  std::vector<Tile*> collector;
  collector.reserve(N * N);
  if (deferred) *deferred = false;
  for (int c = 0; c < N; ++c)
    for (int r = 0; r < N; ++r) {
      TestTile(r, c, copy, nullptr, collector);
      if (collector.size() > 2) {
        if (std::any_of(collector.begin(), collector.end(), Busy)) {
          if (deferred) *deferred = true;
        } else {
          allMerges.push_back(collector);
        }
      }
      collector.clear();
    }
  // Stable, so groups of equal level stay in scan order, column by column: levels 2, 0, 2 become
  // 0, 2, 2 with the two 2s as they were found.
  std::stable_sort(allMerges.begin(), allMerges.end(),
                   [](auto& a, auto& b) { return LevelAt(a.front()) < LevelAt(b.front()); });
  return allMerges;
}

void GameBoard::MatchAndClear() {
  // Cleared for each pass. Left true from the previous one, it would make DoubleCheck scan again
  // for ever.
  foundMatches = false;
  bool deferred = false;
  auto allMerges = FindGroups(&deferred);
  // A group left alone because it is still merging must be looked at again once it settles.
  if (deferred) foundMatches = true;
  StartCoroutine(StartMerging(std::move(allMerges)));
  StartCoroutine(DoubleCheck());
}

engine::Routine GameBoard::StartMerging(std::vector<std::vector<Tile*>> allMerges) {
  // Nothing to merge. If no group was deferred either, the chain is over and the tutorial may move
  // on.
  if (allMerges.empty()) {
    if (!foundMatches) Tutorials::AdvanceIfRunning();
    co_return;
  }
  // Only the first group merges in this pass. The others are looked for again by the next scan,
  // since this merge changes the board they were found on.
  std::vector<Tile*> group = allMerges.front();
  Tile* receiving = group.front();
  // With stamps 4, 9 and 7 the cell stamped 9 receives. On equal stamps the strict comparison
  // keeps the cell found first.
  for (Tile* t : group)
    if (t->gamePiece()->idNum() > receiving->gamePiece()->idNum()) receiving = t;
  CalculateMergeLevelAchieved(receiving);
  // What is left are the cells whose dice move, so moved is one less than the size of the group.
  std::erase(group, receiving);
  ++combo;
  int moved = static_cast<int>(group.size());
  // The callback holds a handle rather than the pointer, so ScoreMerge can tell when the cell has
  // gone in the meantime.
  receiving->MergeToPiece(group, [this, h = receiving->handleAs<Tile>(), moved] { ScoreMerge(h, moved); });
  foundMatches = true;
}

void GameBoard::ScoreMerge(engine::Handle<Tile> receiving, int moved) {
  Tile* cell = receiving.get();
  if (!cell || !cell->gamePiece()) return;
  Sounds::Play(&Sounds::Collect);
  int bonusCombination = 0;
  // The receiving die is not counted: moved == 3 means four dice merged. A plain group of three
  // has moved == 2 and earns no combination bonus.
  if (moved == 3) bonusCombination = GameStatics::Formula(FormulaType::AnyCombination_1).point;
  else if (moved == 4) bonusCombination = GameStatics::Formula(FormulaType::AnyCombination_2).point;
  else if (moved == 5) bonusCombination = GameStatics::Formula(FormulaType::AnyCombination_3).point;
  int bonusCombo = 0;
  // The first merge since ResetCombo earns no combo bonus, the second earns Combo_1, the third and
  // later ones Combo_2.
  if (combo == 2) bonusCombo = GameStatics::Formula(FormulaType::Combo_1).point;
  else if (combo >= 3) bonusCombo = GameStatics::Formula(FormulaType::Combo_2).point;
  int level = cell->gamePiece()->GetPieceValue();
  engine::Log::Info("count {}", moved);
  engine::Log::Info("Bonus Combo is {}", bonusCombo);
  engine::Log::Info("Piece Value: {}", level + 1);
  engine::Log::Info("Got Bonus {}", bonusCombination);
  auto* stats = GameStats::Instance();
  // Up to levelSix the value is an offset from MergeDice_1, so value 2 picks the formula two
  // places after it. This needs those enumerators to stay consecutive and in level order.
  if (level <= levelSix) {
    Vibration::Play(Vibration::Merge);
    if (stats)
      stats->IncrementPlayerScore(static_cast<FormulaType>(static_cast<int>(FormulaType::MergeDice_1) + level),
                                  bonusCombination, bonusCombo, 1.0f, cell->gameObject());
  } else {
    if (stats) stats->IncrementPlayerScore(FormulaType::MergeDice_Golden, bonusCombination, bonusCombo, 1.0f, cell->gameObject());
    // Counted before the wait begins, so that GameKeeper::Capture refuses the board until the
    // block is cleared.
    ++pendingBlockClears;
    StartCoroutine(TopLevelMerge(receiving));
  }
  if (auto* generator = GeneratePieces::Instance()) generator->Generate();
}

engine::Routine GameBoard::TopLevelMerge(engine::Handle<Tile> highestValueTile) {
  if (Tile* centre = highestValueTile.get()) CelebrateGoldenMerge(*centre);
  co_await engine::WaitForSeconds{MERGE_DONE};
  // Taken down before the cell is checked; returning first would leave the count above zero and
  // stop the game from being kept.
  --pendingBlockClears;
  Tile* centre = highestValueTile.get();
  if (!centre) co_return;
  ClearDice(SurroundingTiles(centre->row, centre->column));
}

void GameBoard::CelebrateGoldenMerge(Tile& centre) {
  centre.GoldenBurstEffect();
  Sounds::Play(&Sounds::GoldenChime);
  Vibration::Play(Vibration::GoldenMerge);
  // Read only while no shake runs; a second golden merge during a shake would otherwise take a
  // displaced position for the rest position.
  if (shakes_ == 0) shakeRest_ = transform().anchoredPosition;
  StartCoroutine(Shake());
}

engine::Routine GameBoard::Shake() {
  ++shakes_;
  for (float t = 0; t < SHAKE_TIME; t += engine::Time::deltaTime) {
    // Fades in a straight line: after 0.1 s of 0.4 s the reach is 18 * 0.75 = 13.5.
    const float reach = SHAKE_REACH * (1 - t / SHAKE_TIME);
    // Two unrelated frequencies, so the board jolts about rather than swinging on a line.
    transform().anchoredPosition = shakeRest_ + engine::Vec2{std::sin(t * 90.f), std::cos(t * 67.f)} * reach;
    co_await engine::NextFrame{};
  }
  if (--shakes_ == 0) transform().anchoredPosition = shakeRest_;
}

// Expects no null entries; the functions that build these lists leave missing cells out.
void GameBoard::ClearDice(const std::vector<Tile*>& cells) {
  for (Tile* t : cells) {
    if (!t->gamePiece()) continue;
    t->MagicEffectPowerup();
    t->DestroyGamePiece();
  }
}

void GameBoard::BombUsed(int row, int col) { ClearDice(SurroundingTiles(row, col)); }
void GameBoard::ClearRowUsed(int row, int col) { ClearDice(AllRowTiles(row, col)); }
void GameBoard::ClearColumnUsed(int row, int col) { ClearDice(AllColumnTiles(row, col)); }

std::vector<Tile*> GameBoard::AllRowTiles(int row, int) const {
  std::vector<Tile*> out;
  if (row < 0 || row >= N) return out;
  for (int c = 0; c < N; ++c)
    if (gameBoard[row][c]) out.push_back(gameBoard[row][c]);
  return out;
}

std::vector<Tile*> GameBoard::AllColumnTiles(int, int col) const {
  std::vector<Tile*> out;
  if (col < 0 || col >= N) return out;
  for (int r = 0; r < N; ++r)
    if (gameBoard[r][col]) out.push_back(gameBoard[r][col]);
  return out;
}

std::vector<Tile*> GameBoard::SurroundingTiles(int row, int column) const {
  // The centre comes last, after its neighbours. Cells off the board drop out: around (0, 0) the
  // result is (0, 1), (1, 0), (1, 1), (0, 0).
  static constexpr int order[9][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}, {0, 0}};
  std::vector<Tile*> out;
  for (auto& [dr, dc] : order)
    if (ValidTile(row + dr, column + dc) && gameBoard[row + dr][column + dc]) out.push_back(gameBoard[row + dr][column + dc]);
  return out;
}

engine::Routine GameBoard::DoubleCheck() {
  while (AreTilesMerging()) co_await engine::WaitForEndOfFrame{};
  // The game can end only in a pass that found and deferred nothing, so a full board with a merge
  // still to come plays on.
  co_await engine::WaitForSeconds{0.1f};
  if (foundMatches) {
    MatchAndClear();
  } else if (isGameOver()) {
    if (auto* ui = UIManager::Instance()) ui->ShowGameOverPanel();
  }
}

bool GameBoard::isGameOver() const {
  for (auto& row : gameBoard)
    for (Tile* t : row)
      if (!t || !t->gamePiece()) return false;
  return true;
}

bool GameBoard::AreTilesMerging() const {
  for (auto& row : gameBoard)
    for (Tile* t : row)
      if (t && t->isMerging) return true;
  return false;
}

// Also true when no cell is empty at all.
bool GameBoard::CheckOnlyLimitSpaceLeft() const {
  int empty = 0;
  for (auto& row : gameBoard)
    for (Tile* t : row)
      if (t && !t->gamePiece()) ++empty;
  return empty <= limit_space_check;
}

bool GameBoard::CheckForDoubleSpace() const {
  // Two side-by-side or stacked empty cells, which is what the search above answers.
  for (int r = 0; r < N; ++r)
    for (int c = 0; c < N; ++c) {
      // Looking down and to the right is enough, since every adjacent pair is met from its upper
      // or left cell.
      if (!CanPlacePieceOnTile(r, c)) continue;
      if (CanPlacePieceOnTile(r + 1, c) || CanPlacePieceOnTile(r, c + 1)) return true;
    }
  return false;
}

// Runs before the merge, while the die still has its old value, hence the + 1: a group of value 2
// records 3.
void GameBoard::CalculateMergeLevelAchieved(Tile* highestValueTile) {
  currentMergeLevel = highestValueTile->gamePiece()->GetPieceValue() + 1;
  if (currentMergeLevel > highestMergeLevelAchieved) highestMergeLevelAchieved = currentMergeLevel;
}

}  // namespace puzzle
