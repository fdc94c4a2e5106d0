/*
 * Builds the dice, alone and as a pair, and the short effects shown when pieces merge or drop, and
 * registers them by path. Larger templates are made from smaller ones: the pair calls MakeDie
 * twice, and the golden burst reuses the puff and the stars and then overrides their settings. A
 * change to one of the small builders therefore shows in the larger ones too. Dice are put on the
 * DICE draw layer and effects on the EFFECTS layer.
 */
#include "app/scenes/PuzzlePrefabs.h"

#include "app/scenes/BurstEffect.h"
#include "app/art/DiceArt.h"
#include "app/art/EffectArt.h"
#include "app/art/UiKit.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Collider2D.h"
#include "engine/ui/SortingGroup.h"
#include "puzzle/BoardLayer.h"
#include "engine/core/SceneManager.h"
#include "puzzle/DragHandler.h"
#include "puzzle/GamePiece.h"
#include "puzzle/TwoPiece.h"

using engine::GameObject;
using engine::Vec2;
using puzzle::BoardLayer;
using puzzle::DragHandler;
using puzzle::GamePiece;
using puzzle::TwoPiece;
using puzzle::levelOne;

namespace {
constexpr float kDieHitBox = PuzzlePrefabs::kDieHitBox;
// Shared by the DragHandlers that name the effect and by its registration below, so the two cannot
// drift apart.
constexpr const char* kDropEffect = "Prefabs/Effects/Drop";

GameObject* MakeDie(GameObject* parent) {
  GameObject* die = ui::Node(parent, "Game Piece", ui::kCentre, {0, 0}, {PuzzlePrefabs::kDieSize, PuzzlePrefabs::kDieSize});
  die->SetTag("Dice Piece");
  auto* image = die->AddComponent<engine::Image>();
  image->raycastTarget = true;
  auto* piece = die->AddComponent<GamePiece>();
  // Faces and image are set before InitialPieceValue, so the piece already has its pictures when
  // it gets its first value. A new die starts at levelOne.
  piece->sprites = DiceArt::Faces();
  piece->gamePieceImage = image;
  piece->InitialPieceValue(levelOne);
  die->AddComponent<DragHandler>()->dropParticle = kDropEffect;
  die->AddComponent<engine::Collider2D>()->size = Vec2{kDieHitBox, kDieHitBox};
  die->AddComponent<engine::CanvasGroup>();
  die->AddComponent<engine::DrawLayer>()->layer = BoardLayer::DICE;
  return die;
}

// The pair's position is its middle, so that a quarter turn keeps it where it lay. The container
// covers both dice and the gap between them, and takes a press in that gap itself (an unseen
// picture under the dice), so the pair turns and moves as one piece wherever it is touched.
GameObject* MakePair(GameObject* parent) {
  // The container is 186 + 164 = 350 wide. The dice stand at -93 and 93 and reach 82 to either
  // side, so their outer edges meet the container's at -175 and 175, with a gap of 22 between
  // them.
  constexpr float pitch = PuzzlePrefabs::kCellPitch, die = PuzzlePrefabs::kDieSize;
  GameObject* container = ui::Node(parent, "Two Piece", ui::kCentre, {0, 0}, {pitch + die, die});
  auto* pair = container->AddComponent<TwoPiece>();
  auto* hitArea = container->AddComponent<engine::Image>();
  // The clear colour hides the picture, but it still takes raycasts; without it a press in the gap
  // would reach nothing of the pair.
  hitArea->color = engine::Color::Clear();
  hitArea->raycastTarget = true;
  container->AddComponent<DragHandler>()->dropParticle = kDropEffect;
  container->AddComponent<engine::CanvasGroup>();
  // Built by MakeDie, so both halves bring their own DragHandler, collider and CanvasGroup besides
  // the container's handler and group. The names tell the halves apart, as both start out as "Game
  // Piece".
  pair->piece1 = MakeDie(container);
  pair->piece1->SetName("Piece1");
  pair->piece1->transform().anchoredPosition = {-pitch / 2, 0};
  pair->piece2 = MakeDie(container);
  pair->piece2->SetName("Piece2");
  pair->piece2->transform().anchoredPosition = {pitch / 2, 0};
  return container;
}

// A white glow that other builders tint through the image colour. It keeps the default kind of
// BurstEffect.
GameObject* MakePuff(GameObject* parent) {
  GameObject* puff = ui::Node(parent, "Merge Poof", ui::kCentre, {0, 0}, {240, 240});
  auto* glow = puff->AddComponent<engine::Image>();
  glow->sprite = ui::Glow(128, engine::Color(1, 1, 1, 0.9f));
  glow->raycastTarget = false;
  puff->AddComponent<BurstEffect>()->duration = 0.5f;
  puff->AddComponent<engine::DrawLayer>()->layer = BoardLayer::EFFECTS;
  return puff;
}

GameObject* MakeStars(GameObject* parent, const char* name, int count, float starSize, float reach, engine::Color tint) {
  GameObject* root = ui::Node(parent, name, ui::kCentre, {0, 0}, {10, 10});
  // White, so that the tint alone decides a star's colour, and one sprite can serve every size and
  // colour.
  static const auto star = engine::Sprite::Star(64, engine::Color::White());  // drawn once per run
  // The stars start stacked on the centre; the Sparks burst spreads them, with reach as its
  // distance.
  for (int i = 0; i < count; ++i) ui::Picture(root, "Spark", star, ui::kCentre, {0, 0}, {starSize, starSize}, tint);
  auto* burst = root->AddComponent<BurstEffect>();
  burst->kind = BurstEffect::Kind::Sparks;
  burst->reach = reach;
  burst->duration = 0.7f;
  root->AddComponent<engine::DrawLayer>()->layer = BoardLayer::EFFECTS;
  return root;
}
// The golden merge's burst: gold rays that flare and turn, a gold glow and a ring of gold stars
// thrown wide, together about as long as the wait before the block clears.
GameObject* MakeGoldenBurst(GameObject* parent) {
  constexpr float kSeconds = 0.75f;
  GameObject* root = ui::Node(parent, "Golden Burst", ui::kCentre, {0, 0}, {10, 10});
  static const auto rays = EffectArt::Sunburst(256, 12, engine::Color::Rgb(255, 214, 70));  // drawn once per run
  auto* ray = ui::Picture(root, "Rays", rays, ui::kCentre, {0, 0}, {820, 820});
  ray->raycastTarget = false;
  // The root has no BurstEffect of its own: rays, glow and stars each run theirs. MakePuff set 0.5
  // seconds and MakeStars 0.7, so both are overwritten with kSeconds to make the three parts end
  // together.
  auto* turn = ray->gameObject()->AddComponent<BurstEffect>();
  turn->kind = BurstEffect::Kind::Rays;
  turn->duration = kSeconds;
  GameObject* glow = MakePuff(root);
  glow->SetName("Glow");
  glow->transform().sizeDelta = {420, 420};
  glow->GetComponent<engine::Image>()->color = engine::Color::Rgb(255, 220, 110);
  glow->GetComponent<BurstEffect>()->duration = kSeconds;
  GameObject* stars = MakeStars(root, "Gold Stars", 14, 54, 330, ui::colors::kGold);
  stars->GetComponent<BurstEffect>()->duration = kSeconds;
  root->AddComponent<engine::DrawLayer>()->layer = BoardLayer::EFFECTS;
  return root;
}
}  // namespace

void PuzzlePrefabs::Register() {
  engine::Prefabs::Register("Prefabs/Dice/Game Piece", MakeDie);
  engine::Prefabs::Register("Prefabs/Dice/Two Piece", MakePair);
  engine::Prefabs::Register("Prefabs/Effects/Merge Poof", MakePuff);
  // From small to super, the stars grow in number (5, 7, 10, 12) and reach (120, 150, 200, 230).
  // Their size does not follow: super stars are 52, a little smaller than the large ones at 56.
  engine::Prefabs::Register("Prefabs/Effects/Small Stars", [](GameObject* p) {
    return MakeStars(p, "Small Stars", 5, 36, 120, ui::colors::kSoft);
  });
  engine::Prefabs::Register("Prefabs/Effects/Medium Stars", [](GameObject* p) {
    return MakeStars(p, "Medium Stars", 7, 44, 150, engine::Color::Rgb(255, 236, 160));
  });
  engine::Prefabs::Register("Prefabs/Effects/Large Stars", [](GameObject* p) {
    return MakeStars(p, "Large Stars", 10, 56, 200, ui::colors::kGold);
  });
  engine::Prefabs::Register("Prefabs/Effects/Super Stars", [](GameObject* p) {
    return MakeStars(p, "Super Stars", 12, 52, 230, engine::Color::Rgb(255, 255, 255));
  });
  engine::Prefabs::Register(GOLDEN_BURST, MakeGoldenBurst);
  engine::Prefabs::Register(kDropEffect, [](GameObject* p) {
    // The drop effect is the merge puff under another name, with a fainter violet tint and the
    // same half second.
    GameObject* ring = MakePuff(p);
    ring->SetName("Drop");
    ring->GetComponent<engine::Image>()->color = engine::Color(0.85f, 0.8f, 1, 0.7f);
    return ring;
  });
}
