/*
 * Rolls the next piece from weighted lists into the preview and moves it to the tray once the tray
 * is empty. Update drives both halves: it rolls whenever the preview's info is empty, and Generate
 * builds what info holds and clears it, which makes a later Update roll again. A set currentPiece
 * blocks any further spawn through Generate. Start has to run first, since it finds the board and
 * the preview and fills the list table. Power-ups take a separate path that leaves currentPiece
 * alone.
 */
#include "puzzle/GeneratePieces.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "puzzle/GameBoard.h"
#include "puzzle/GamePiece.h"
#include "puzzle/NextDices.h"
#include "puzzle/Tutorials.h"
#include "puzzle/TwoPiece.h"
#include "shell/PlayScene.h"
#include "shell/UIManager.h"
#include "engine/core/FrameRequests.h"

using engine::GameObject;
using shell::PlayScene;
using shell::UIManager;

namespace puzzle {

namespace {
// Entries per level, levelOne first; the number of entries is a value's weight.
std::vector<PieceValue> WeightedList(std::initializer_list<int> counts) {
  // Counts {3, 2} give three levelOne and two levelTwo entries, so a uniform pick yields levelOne
  // in 3 of 5 draws.
  std::vector<PieceValue> list;
  int level = 0;
  for (int n : counts) {
    list.insert(list.end(), n, static_cast<PieceValue>(level));
    ++level;
  }
  return list;
}

// The list must not be empty, and the upper bound of Range has to be exclusive, because size() is
// one past the last index.
PieceValue Pick(const std::vector<PieceValue>& list) {
  return list[engine::Random::Range(0, static_cast<int>(list.size()))];
}
}  // namespace

// High levels are rare in the longer lists: levelSix is 1 entry of 56 in the sixth-level list,
// levelSeven 1 of 77 in the last.
GeneratePieces::GeneratePieces()
    : highestMergedLevelAchievedTwo(WeightedList({3, 2})),
      highestMergedLevelAchievedThree(WeightedList({3, 2, 3})),
      highestMergedLevelAchievedFour(WeightedList({3, 2, 2, 2})),
      highestMergedLevelAchievedFive(WeightedList({2, 3, 4, 3, 3})),
      highestMergedLevelAchievedSix(WeightedList({12, 12, 15, 12, 4, 1})),
      highestMergedLevelAchievedSeven(WeightedList({15, 15, 15, 15, 12, 4, 1})) {}

void GeneratePieces::Start() {
  if (auto* panel = GameObject::Find("GameBoardPanel")) gameBoard = panel->GetComponent<GameBoard>();
  uIManager = UIManager::Instance();
  tutorial = Tutorials::Instance();
  if (auto* play = PlayScene::Instance()) nextDice = play->nextDice;
  // The order must match the indexes from ListIndexFor. These are copies, so a later change to a
  // member list does not reach the table.
  allMergeLevels = {highestMergedLevelAchievedTwo,  highestMergedLevelAchievedThree, highestMergedLevelAchievedFour,
                    highestMergedLevelAchievedFive, highestMergedLevelAchievedSix,   highestMergedLevelAchievedSeven};
}

int GeneratePieces::ListIndexFor(int highestMergeLevel) {
  // Level 1 falls outside the table and gets list 0. Level 4 gives i = 2 and list 3, whose top is
  // levelFive; levels 6 and 7 share list 5.
  static constexpr int table[6] = {1, 2, 3, 4, 5, 5};
  int i = highestMergeLevel - 2;
  return i >= 0 && i < 6 ? table[i] : 0;
}

void GeneratePieces::Update() {
  if (Tutorials::CurrentStep() != TutorialStep::Done) return;
  if (currentPiece) {
    time = 0;
  } else {
    // The wait counts only while the tray is empty, and a piece in the tray sets it back to 0.
    time += engine::Time::deltaTime;
    if (time > 1.f) {
      Generate();
      time = 0;
    } else {
      // With 0.4 s counted, a frame is requested for 0.6 s later, when the wait can end.
      engine::FrameRequests::AfterGameSeconds(1.f - time);
    }
  }
  // Rolling waits for merges to end because DrawNextPiece reads the highest merge level and the
  // free cells.
  if (!nextDice || nextDice->info || !gameBoard || gameBoard->AreTilesMerging()) return;
  if (refusedPairFrame == engine::Time::frameCount) return;
  DrawNextPiece();
}

void GeneratePieces::DrawNextPiece() {
  int h = gameBoard->GetHighestMergeLevelAchieved();
  allMergeLevelIndex = ListIndexFor(h);
  const auto& list = allMergeLevels[allMergeLevelIndex];
  // A pair comes up in at most about half of the rolls, and only if the board has room for one.
  bool isOnePiece = engine::Random::Value() > 0.5f || gameBoard->CheckOnlyLimitSpaceLeft() || !gameBoard->CheckForDoubleSpace();
  PieceValue value1, value2 = levelOne;
  if (isOnePiece) {
    value1 = Pick(list);
  } else {
    // The first die must leave something higher in the list. For merge levels 1 to 6 the value h
    // is the list's top level: h = 3 picks from levels 0 to 3 and rejects 3. The levelSeven test
    // covers h = 7.
    do {
      pieceOneValue = Pick(list);
    } while (pieceOneValue == levelSeven || pieceOneValue == h);
    DeterminePieceTwoValue(list, pieceOneValue);
    value1 = static_cast<PieceValue>(pieceOneValue);
    value2 = static_cast<PieceValue>(pieceTwoValue);
  }
  nextDice->GeneratePiece(isOnePiece, value1, value2);
  // The very first roll goes to the tray without the one-second wait, and the emptied preview is
  // then rolled again by a later Update.
  if (!_firstGenerate) {
    _firstGenerate = true;
    Generate();
  }
}

// Copying keeps duplicates and so the weights: after a levelOne from {3, 2, 3}, levelTwo has 2 of
// 5 chances and levelThree 3 of 5.
void GeneratePieces::DeterminePieceTwoValue(const std::vector<PieceValue>& source, int first) {
  std::vector<PieceValue> higher;
  std::copy_if(source.begin(), source.end(), std::back_inserter(higher), [first](PieceValue v) { return v > first; });
  // The first die is never the list's top value, so something higher always remains.
  pieceTwoValue = higher.empty() ? first : Pick(higher);
}

void GeneratePieces::Generate() {
  if (Tutorials::CurrentStep() != TutorialStep::Done || currentPiece) return;
  if (nextDice && nextDice->info) GeneratePiece(nextDice->info->isOnePiece, nextDice->info->value1, nextDice->info->value2);
  // Cleared even when GeneratePiece returned null, so a refused pair is dropped rather than tried
  // again.
  if (nextDice) nextDice->info.reset();
}

GameObject* GeneratePieces::GeneratePiece(bool isOnePiece, PieceValue value1, PieceValue value2) {
  GameObject* made = nullptr;
  if (isOnePiece) {
    made = engine::Prefabs::Instantiate(gamePiecePrefab, startingTile);
    if (!made) return nullptr;
    if (singlePiecePos) made->transform().SetPosition(singlePiecePos->transform().position());
    if (auto* die = made->GetComponent<GamePiece>()) die->InitialPieceValue(value1);
    totalPieces += 1;
    if (auto* ui = UIManager::Instance()) ui->ShowOneBox();
  } else {
    // The room is checked again here because the board may have changed since the pair was rolled.
    if (gameBoard && !gameBoard->CheckForDoubleSpace()) {
      engine::Log::Info("ok herereeee");
      refusedPairFrame = engine::Time::frameCount;
      StartCoroutine(WaitForNextGenerate());
      return nullptr;
    }
    made = engine::Prefabs::Instantiate(twoPieceGamePiecePrefab, startingTile);
    if (!made) return nullptr;
    if (doublePiecePos) made->transform().SetPosition(doublePiecePos->transform().position());
    if (auto* pair = made->GetComponent<TwoPiece>()) {
      if (auto* d = pair->piece1 ? pair->piece1->GetComponent<GamePiece>() : nullptr) d->InitialPieceValue(value1);
      if (auto* d = pair->piece2 ? pair->piece2->GetComponent<GamePiece>() : nullptr) d->InitialPieceValue(value2);
    }
    totalPieces += 2;
    if (auto* ui = UIManager::Instance()) {
      ui->ShowTwoBoxes();
      ui->ResetBoxes();
    }
  }
  made->transform().localScale = {1, 1};
  // Set only after success, so on an early return the tray still counts as empty.
  currentPiece = made->handle();
  return made;
}

engine::Routine GeneratePieces::WaitForNextGenerate() {
  co_await engine::WaitForEndOfFrame{};
  engine::Log::Info("ok");
  Generate();
}

// The regular slot is hidden first and shown again on failure. currentPiece stays as it is, so no
// new regular piece is made while the item waits.
GameObject* GeneratePieces::GeneratePowerup(PowerUpType type) {
  if (startingTile) startingTile->SetActive(false);
  GameObject* slot = nullptr;
  GameObject* made = nullptr;
  switch (type) {
    case PowerUpType::Bomb:
      slot = powerup1Tile;
      made = engine::Prefabs::Instantiate(gamePiecePrefab, slot);
      if (auto* die = made ? made->GetComponent<GamePiece>() : nullptr) {
        // The golden die is an ordinary game piece at the top level; isPowerUp is what lets
        // PowerupSlotItem recognise it.
        die->InitialPieceValue(levelSeven);
        die->isPowerUp = true;
      }
      break;
    case PowerUpType::Vertical:
    case PowerUpType::Horizontal: {
      const size_t index = type == PowerUpType::Vertical ? 1 : 2;
      slot = type == PowerUpType::Vertical ? powerup2Tile : powerup3Tile;
      // A template list that is too short leaves made null, which leads to the error path below.
      if (index < powerupPrefabs.size()) made = engine::Prefabs::Instantiate(powerupPrefabs[index], slot);
      break;
    }
  }
  if (!made) {
    engine::Log::Error("no power-up template for item {}", static_cast<int>(type));
    if (startingTile) startingTile->SetActive(true);
    return nullptr;
  }
  if (slot) made->transform().SetPosition(slot->transform().position());
  made->transform().localScale = {1, 1};
  return made;
}

}  // namespace puzzle
