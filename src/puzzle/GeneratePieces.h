#pragma once
// Decides the next piece (a single die or a pair, from weighted value lists chosen by the
// highest merge level of the game), keeps it in the preview, and moves it into the tray.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/ProcessReset.h"
#include "engine/core/Routine.h"
#include "puzzle/PieceValue.h"
#include "puzzle/PowerUpType.h"
#include "shell/Singleton.h"

namespace shell {
class UIManager;
}

namespace puzzle {

class GameBoard;
class NextDices;
class Tutorials;

class GeneratePieces : public shell::Singleton<GeneratePieces> {
 public:
  engine::GameObject* startingTile = nullptr;
  engine::GameObject* powerup1Tile = nullptr;
  engine::GameObject* powerup2Tile = nullptr;
  engine::GameObject* powerup3Tile = nullptr;
  engine::GameObject* powerup4Tile = nullptr;
  engine::GameObject* singlePiecePos = nullptr;
  engine::GameObject* doublePiecePos = nullptr;
  std::string gamePiecePrefab = "Prefabs/Dice/Game Piece";
  std::string twoPieceGamePiecePrefab = "Prefabs/Dice/Two Piece";
  // Power-up templates: 1 the vertical clear, 2 the horizontal clear (0 is not handed out).
  std::vector<std::string> powerupPrefabs;

  // Pieces made in this run of the program (a pair counts 2): the placement stamps.
  static inline int totalPieces = 0;
  static inline engine::ResetsWithProcess<int> totalPiecesReset_{totalPieces, "GeneratePieces::totalPieces"};

  shell::UIManager* uIManager = nullptr;
  engine::Handle<engine::GameObject> currentPiece;
  int pieceOneValue = 0;
  int pieceTwoValue = -1;
  int allMergeLevelIndex = 0;
  GameBoard* gameBoard = nullptr;
  std::vector<PieceValue> highestMergedLevelAchievedTwo, highestMergedLevelAchievedThree,
      highestMergedLevelAchievedFour, highestMergedLevelAchievedFive, highestMergedLevelAchievedSix,
      highestMergedLevelAchievedSeven;
  std::vector<std::vector<PieceValue>> allMergeLevels;
  Tutorials* tutorial = nullptr;
  NextDices* nextDice = nullptr;
  float time = 0;

  GeneratePieces();
  void Start() override;
  void Update() override;

  void Generate();
  engine::GameObject* GeneratePiece(bool isOnePiece, PieceValue value1, PieceValue value2 = levelOne);
  void DeterminePieceTwoValue(const std::vector<PieceValue>& source, int pieceOneValue);
  engine::Routine WaitForNextGenerate();
  // Puts a bought item in its own slot and hides the regular slot until the item is used.
  engine::GameObject* GeneratePowerup(PowerUpType type);

  // Which value list a highest merge level H (1 to 7) draws from.
  static int ListIndexFor(int highestMergeLevel);

 private:
  void DrawNextPiece();
  bool _firstGenerate = false;
  // The frame in which a due pair was refused: no next piece is drawn in it, so the single that
  // replaces the pair reaches the tray by the tray timer, not at the same frame's retry.
  int64_t refusedPairFrame = -1;
};

}  // namespace puzzle
