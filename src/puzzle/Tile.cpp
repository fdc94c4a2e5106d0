/*
 * Turns a drop on a cell into board changes. Proceed checks the drop and sends it down one of
 * three paths: a single die, a pair over two cells, or a power-up. Placed dice are held and
 * numbered before the board scans for matches, and the score and the next piece follow the scan.
 * Merges run through MergeToPiece, whose slides and timeline are coroutines on the receiving cell.
 * The hover list is shared by all cells, so each placing path takes its own cell off it.
 */
#include "puzzle/Tile.h"

#include <algorithm>

#include "engine/core/ProcessReset.h"
#include "engine/ui/Collider2D.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Tween.h"
#include "engine/ui/SortingGroup.h"
#include "puzzle/BoardLayer.h"
#include "puzzle/DragHandler.h"
#include "shell/FormulaType.h"
#include "puzzle/GameStats.h"
#include "puzzle/GeneratePieces.h"
#include "puzzle/Powerup.h"
#include "puzzle/TileBoard.h"
#include "puzzle/Tutorials.h"
#include "puzzle/TwoPiece.h"

using engine::GameObject;
using shell::FormulaType;

namespace puzzle {

std::vector<engine::Handle<Tile>> Tile::currentTile;
namespace {
const engine::ResetsWithProcess currentTileReset{Tile::currentTile, "Tile::currentTile"};
}  // namespace

void Tile::Start() {
  if (auto* panel = GameObject::Find("GameBoardPanel")) gameBoard = panel->GetComponent<TileBoard>();
  tutorial = Tutorials::Instance();
}

// While the tutorial runs, only the cell it has armed takes a drop. A pair is judged by the cell
// meant for its first die, whichever die the player holds, because PlacePair puts the first die in
// the cell dropped on. The second cell's numbers are only logged.
bool Tile::TutorialAllowsDrop(GameObject* dragged, TwoPiece* pair) const {
  if (Tutorials::CurrentStep() == TutorialStep::Done) return true;
  Tutorials* t = Tutorials::Instance();
  if (!t) return true;
  if (pair) {
    engine::Log::Error("ok here");
    if (row == t->tileRow_1 && column == t->tileColumn_1) return true;
    if (dragged == pair->piece1)
      engine::Log::Error("isPiece1, tutorialTileRow_1: {}, row: {}, tutorialTileColumn_1: {}, column: {}", t->tileRow_1,
                         row, t->tileColumn_1, column);
    else
      engine::Log::Error("isPiece2, tutorialTileRow_2: {}, row: {}, tutorialTileColumn_2: {}, column: {}", t->tileRow_2,
                         row, t->tileColumn_2, column);
    return false;
  }
  return row == t->tileRow && column == t->tileColumn;
}

void Tile::Proceed() {
  GameObject* dragged = DragHandler::objectBeingDragged.get();
  if (!dragged) return;
  TwoPiece* pair = TwoPiece::Holding(dragged);
  if (!TutorialAllowsDrop(dragged, pair)) return;
  if (gamePiece()) return;
  // The combo count is reset after the tutorial and occupied-cell checks, so a drop they refuse
  // leaves it alone.
  if (gameBoard) gameBoard->ResetCombo();
  if (dragged->CompareTag("Powerup")) {
    if (auto* powerup = dragged->GetComponent<Powerup>()) UsePowerup(powerup);
    return;
  }
  auto* piece = dragged->GetComponent<GamePiece>();
  if (!piece || !piece->isGamePieceDraggable()) return;
  if (pair)
    PlacePair(piece, pair);
  else
    PlaceSingle(piece);
}

void Tile::Hold(GamePiece* piece) {
  GameObject* die = piece->gameObject();
  // The parent changes first because the anchored position set below is relative to it.
  die->SetParent(gameObject());
  piece->CenterImage();
  die->transform().anchoredPosition = {0, 0};
  die->transform().localRotation = 0;
  die->transform().localScale = {1, 1};
  SetGamePiece(piece);
  piece->isHeld = true;
  piece->SetIsGamePieceDraggable(false);
  if (auto* collider = die->GetComponent<engine::Collider2D>()) collider->SetEnabled(false);
}

GamePiece* Tile::PutNewDie(const std::string& prefab, PieceValue value) {
  GameObject* made = engine::Prefabs::Instantiate(prefab, gameObject());
  auto* die = made ? made->GetComponent<GamePiece>() : nullptr;
  if (!die) return nullptr;
  die->InitialPieceValue(value);
  Hold(die);
  return die;
}

void Tile::PlaceSingle(GamePiece* piece) {
  Hold(piece);
  // The die is in its cell and numbered before the scan, so the board finds both in place.
  piece->SetIdNum(GeneratePieces::totalPieces);
  if (gameBoard) gameBoard->MatchAndClear();
  RemoveFromHoverList();
  if (auto* stats = GameStats::Instance()) stats->IncrementPlayerScore(FormulaType::PlacingOneDiceOnTheBoard, 0, 0, 1.0f, nullptr);
  auto* generator = GeneratePieces::Instance();
  // A piece flagged as a power-up only brings the starting slot back. The generator keeps its
  // current piece and deals no new one.
  if (piece->isPowerUp) {
    if (generator && generator->startingTile) generator->startingTile->SetActive(true);
    return;
  }
  if (generator) {
    // The handle is emptied before Generate, so the generator no longer names the die that now
    // lies on the board.
    generator->currentPiece.reset();
    generator->Generate();
  }
}

// A power-up scores nothing, starts no scan and asks for no piece: the regular piece waits in
// its slot, which shows again.
void Tile::UsePowerup(Powerup* powerup) {
  GameObject* object = powerup->gameObject();
  object->SetParent(gameObject());
  powerup->CenterImage();
  object->transform().anchoredPosition = {0, 0};
  powerUp_ = powerup->handleAs<Powerup>();
  RemoveFromHoverList();
  if (auto* generator = GeneratePieces::Instance(); generator && generator->startingTile)
    generator->startingTile->SetActive(true);
  if (gameBoard) {
    switch (powerup->GetPowerupType()) {
      case PowerupType::Bomb: gameBoard->BombUsed(row, column); break;
      case PowerupType::ClearColumn: gameBoard->ClearColumnUsed(row, column); break;
      case PowerupType::ClearRow: gameBoard->ClearRowUsed(row, column); break;
      // The row goes first, then the column; both calls get this cell, where the two lines cross.
      case PowerupType::ClearRowAndColumn:
        gameBoard->ClearRowUsed(row, column);
        gameBoard->ClearColumnUsed(row, column);
        break;
    }
  }
  // The poof and the delayed stars belong to this cell, so they outlast the power-up's object
  // destroyed next.
  MagicEffect();
  GameObject::Destroy(object);
}

// Every check comes before the first change, so a refused pair leaves both cells and the tray as
// they were. The first die lands in this cell whichever of the two is held.
void Tile::PlacePair(GamePiece* held, TwoPiece* pair) {
  GameObject* heldObject = held->gameObject();
  if (heldObject != pair->piece1 && heldObject != pair->piece2) return;
  if (!gameBoard) return;
  int dRow = 0, dColumn = 0;
  // The second cell follows from the pair's turn: with an offset of (0, 1), a drop on row 3,
  // column 1 puts the second die in row 3, column 2.
  TwoPiece::SecondCellOffset(pair->QuarterTurns(), dRow, dColumn);
  int row2 = row + dRow, column2 = column + dColumn;
  if (!gameBoard->CanPlacePieceOnTile(row, column) || !gameBoard->CanPlacePieceOnTile(row2, column2)) return;
  auto* first = pair->piece1->GetComponent<GamePiece>();
  auto* second = pair->piece2->GetComponent<GamePiece>();
  if (!first || !second) return;
  gameBoard->GetTileAt(row2, column2)->Hold(second);
  Hold(first);
  // Hold has already moved both dice under their cells, so destroying the pair's object does not
  // take them along.
  GameObject::Destroy(pair->gameObject());
  int total = GeneratePieces::totalPieces;
  // The higher die gets the higher number. With a total of 10, a first die of greater value gets
  // 10 and the second 9; on equal values the second gets 10.
  bool firstHigher = first->GetPieceValue() > second->GetPieceValue();
  first->SetIdNum(firstHigher ? total : total - 1);
  second->SetIdNum(firstHigher ? total - 1 : total);
  gameBoard->MatchAndClear();
  RemoveFromHoverList();
  if (auto* stats = GameStats::Instance()) stats->IncrementPlayerScore(FormulaType::PlacingOneDiceOnTheBoard, 0, 0, 2.0f, nullptr);
  if (auto* generator = GeneratePieces::Instance()) {
    generator->currentPiece.reset();
    generator->Generate();
  }
}

// Handles whose cell no longer exists are swept out in the same pass.
void Tile::RemoveFromHoverList() {
  std::erase_if(currentTile, [this](auto& h) { return h.get() == this || !h; });
}

// Slides the dice of the `moving` cells into this one, whose own die later gains the value. onDone
// travels with the last cell's slide, so that cell must hold a die for it to run; empty cells
// before it are passed over.
void Tile::MergeToPiece(std::vector<Tile*> moving, std::function<void()> onDone) {
  isMerging = true;
  KeptChanges::Mark();
  for (size_t i = 0; i < moving.size(); ++i) {
    GamePiece* die = moving[i]->gamePiece();
    if (!die) continue;
    die->isSliding = true;
    if (auto* layer = die->GetComponent<engine::DrawLayer>()) layer->layer = BoardLayer::SLIDING_DICE;
    // Keeping the die where it was drawn lets the slide start from its old cell, while {0, 0} now
    // means this one.
    die->gameObject()->SetParent(gameObject(), true);
    bool last = i + 1 == moving.size();
    StartCoroutine(MoveToPosition({0, 0}, MERGE_TIME, die->gameObject()->handle(), last ? onDone : nullptr));
  }
  StartCoroutine(MergeTimeline());
}

// Runs beside the slides. At 0.3 s the effect starts, at 0.5 s the die's value goes up and the
// merging flag clears, and at 0.6 s StarEffect picks its stars, so they suit the new value.
engine::Routine Tile::MergeTimeline() {
  co_await engine::WaitForSeconds{MERGE_TIME};
  TriggerMagic();
  co_await engine::WaitForSeconds{0.2f};
  MergingToFalse();
}

// The share of the way is capped at 1 because the last frame usually overshoots: with a time of
// 0.3 s and frames of 0.2 s it is 0.67, then 0.4 / 0.3 cut to 1. If the object vanishes on the
// way, the time still runs out and onDone is still called. onDone runs before the moved object is
// destroyed.
engine::Routine Tile::MoveToPosition(engine::Vec2 target, float time, engine::Handle<GameObject> toMove,
                                     std::function<void()> onDone) {
  engine::Vec2 start = toMove ? toMove->transform().anchoredPosition : target;
  float elapsed = 0;
  while (elapsed <= time) {
    elapsed += engine::Time::deltaTime;
    if (toMove) toMove->transform().anchoredPosition = engine::Lerp(start, target, std::min(elapsed / time, 1.f));
    co_await engine::NextFrame{};
  }
  if (onDone) onDone();
  if (toMove) GameObject::Destroy(toMove.get());
}

void Tile::TriggerMagic() { MagicEffect(); }

void Tile::MergingToFalse() {
  if (auto* die = gamePiece()) die->IncreasePieceValue();
  isMerging = false;
  KeptChanges::Mark();
}

void Tile::SpawnEffect(const std::string& path, float lifetime) {
  if (path.empty() || !engine::Prefabs::Exists(path)) return;
  GameObject* effect = engine::Prefabs::Instantiate(path, gameObject());
  if (!effect) return;
  auto& t = effect->transform();
  t.anchorMin = t.anchorMax = {0.5f, 0.5f};
  t.anchoredPosition = {0, 0};
  t.localScale = {1, 1};
  // A handle is captured instead of a pointer, since the effect may be gone before its time is up.
  engine::Tweens::DelayedCall(lifetime, [h = effect->handle()] { GameObject::Destroy(h.get()); });
}

engine::Routine Tile::After(float seconds, void (Tile::*step)()) {
  co_await engine::WaitForSeconds{seconds};
  (this->*step)();
}

void Tile::MagicEffect() {
  SpawnEffect(mergePoof, 1.0f);
  StartCoroutine(After(STAR_TIME, &Tile::StarEffect));
}

// Same timing as MagicEffect, but the stars are small whatever die lies here.
void Tile::MagicEffectPowerup() {
  SpawnEffect(mergePoof, 1.0f);
  StartCoroutine(After(STAR_TIME, &Tile::StarEffectPowerup));
}

// The die is read when the stars are due, not when the effect was asked for. An empty cell gets
// the super stars and levelOne gets none; levelThree still counts as small and levelSix as medium.
void Tile::StarEffect() {
  GamePiece* die = gamePiece();
  const std::string* stars = &superStars;
  if (die) {
    PieceValue v = die->GetPieceValue();
    if (v == levelOne) return;
    stars = v <= levelThree ? &smallStars : v <= levelSix ? &mediumStars : &largeStars;
  }
  SpawnEffect(*stars, 3.0f);
}

void Tile::StarEffectPowerup() { SpawnEffect(smallStars, 3.0f); }

void Tile::GoldenBurstEffect() { SpawnEffect(goldenBurst, GOLDEN_BURST_TIME); }

void Tile::DestroyGamePiece() {
  if (auto* die = gamePiece()) die->DestroyPiece();
}

void Tile::OnTriggerEnter2D(engine::Collider2D* other) {
  GameObject* o = other->gameObject();
  if (!o->CompareTag("Dice Piece") && !o->CompareTag("Powerup")) return;
  // A cell entered again keeps its first place, so the list holds it once and stays in order of
  // entry.
  for (auto& h : currentTile)
    if (h.get() == this) return;
  currentTile.push_back(handleAs<Tile>());
}

void Tile::OnTriggerExit2D(engine::Collider2D*) { RemoveFromHoverList(); }

}  // namespace puzzle
