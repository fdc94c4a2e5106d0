#pragma once
// One board cell: places dropped dice and pairs, performs the merges the board hands it, plays
// the merge effects, and keeps the shared hover list of cells under the dragged piece.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "puzzle/GamePiece.h"

namespace puzzle {

class TileBoard;
class Powerup;
class Tutorials;

class Tile : public engine::Component {
 public:
  static constexpr float MERGE_TIME = 0.3f;
  static constexpr float STAR_TIME = 0.3f;

  int row = 0;
  int column = 0;
  bool isMerging = false;  // set by MergeToPiece and cleared by MergingToFalse, which mark the change
  TileBoard* gameBoard = nullptr;
  Tutorials* tutorial = nullptr;
  static constexpr float GOLDEN_BURST_TIME = 1.0f;  // how long the golden burst's object lives

  // Effect templates (resource paths).
  std::string mergePoof, smallStars, mediumStars, largeStars, superStars, goldenBurst;

  // Cells the dragged piece overlaps, in the order they were entered.
  static std::vector<engine::Handle<Tile>> currentTile;
  static void ClearHoverList() { currentTile.clear(); }

  GamePiece* gamePiece() const { return gamePiece_.get(); }
  void SetGamePiece(GamePiece* piece) {
    gamePiece_ = piece ? piece->handleAs<GamePiece>() : engine::Handle<GamePiece>();
    KeptChanges::Mark();
  }
  // The last power-up dropped here (gone once it has done its work).
  Powerup* powerUp() const { return powerUp_.get(); }

  void Start() override;
  void Proceed();
  void MergeToPiece(std::vector<Tile*> moving, std::function<void()> onDone);
  engine::Routine MoveToPosition(engine::Vec2 target, float time, engine::Handle<engine::GameObject> toMove,
                                 std::function<void()> onDone);
  void TriggerMagic();
  void MergingToFalse();
  void MagicEffect();
  void MagicEffectPowerup();
  void StarEffect();
  void StarEffectPowerup();
  // The golden merge's burst over this cell.
  void GoldenBurstEffect();
  bool IsMerging() const { return isMerging; }
  void DestroyGamePiece();
  // Moves a die into this cell for good: parented, centred, no longer draggable, and out of
  // the overlap test so that board dice never fill the hover list.
  void Hold(GamePiece* piece);
  // Makes a die of `value` from the template at `prefab` and holds it here (set-ups that put
  // dice straight onto the board); null when the template makes no die.
  GamePiece* PutNewDie(const std::string& prefab, PieceValue value);

  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;

 private:
  bool TutorialAllowsDrop(engine::GameObject* dragged, class TwoPiece* pair) const;
  void PlaceSingle(GamePiece* piece);
  void PlacePair(GamePiece* held, TwoPiece* pair);
  void UsePowerup(Powerup* powerup);
  void RemoveFromHoverList();
  void SpawnEffect(const std::string& path, float lifetime);
  engine::Routine MergeTimeline();
  engine::Routine After(float seconds, void (Tile::*step)());
  engine::Handle<GamePiece> gamePiece_;
  engine::Handle<Powerup> powerUp_;
};

}  // namespace puzzle
