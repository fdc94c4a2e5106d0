/*
 * Builds the column and row clears, the beams they flash and the shop popup that offers them
 * beside the bomb, and registers them as templates. A clear carries the path of its beam as a
 * string, so clear and beam are tied together only by the constants used in Register. The shop is
 * put together from three calls of Item, which append price labels and price panels to lists in
 * the popup; the order of those calls fixes which list entry belongs to which item.
 */
#include "app/scenes/PowerupPrefabs.h"

#include <string>

#include "app/art/DiceArt.h"
#include "app/art/PopupArt.h"
#include "app/art/RewardArt.h"
#include "app/art/UiKit.h"
#include "app/scenes/BurstEffect.h"
#include "app/scenes/PuzzlePrefabs.h"
#include "economy/itemDestroyer.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Collider2D.h"
#include "engine/ui/SortingGroup.h"
#include "puzzle/BoardLayer.h"
#include "puzzle/DragHandler.h"
#include "puzzle/PopupPowerUp.h"
#include "puzzle/PopupPowerUpPreview.h"
#include "puzzle/Powerup.h"

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using economy::itemDestroyer;
using puzzle::BoardLayer;
using puzzle::DragHandler;
using puzzle::PopupPowerUp;
using puzzle::PopupPowerUpPreview;
using puzzle::Powerup;
using puzzle::PowerupType;
namespace c = ui::colors;

namespace {
constexpr Color kBeamTop = Color::Rgb(120, 230, 255);
constexpr Color kBeamBottom = Color::Rgb(30, 120, 230);
// Five cell pitches plus 30 beyond each end: 186 * 5 + 60 = 990.
constexpr float kBeamLength = PuzzlePrefabs::kCellPitch * 5 + 60;

// A clear waiting in the tray: a glowing tile with its double arrow, dragged like a die.
GameObject* MakeClear(GameObject* parent, const char* name, const char* glyph, PowerupType type, const char* beam) {
  // A clear has the size of a die, so it fits the same slots and cells.
  const float size = PuzzlePrefabs::kDieSize;
  GameObject* root = ui::Node(parent, name, ui::kCentre, {0, 0}, {size, size});
  root->SetTag("Powerup");
  auto* face = root->AddComponent<engine::Image>();
  face->sprite = ui::Gradient(128, 128, kBeamTop, kBeamBottom, 34);
  face->type = engine::ImageType::Sliced;
  // The root's face takes the press, while shine and arrow are taken out of raycasting. The press
  // thus lands on the object that carries the DragHandler.
  face->raycastTarget = true;
  ui::Picture(root, "Shine", ui::Glow(128, Color(1, 1, 1, 0.55f)), ui::kCentre, {0, 0}, {size * 1.1f, size * 1.1f})
      ->raycastTarget = false;
  auto* arrow = ui::Label(root, "Arrow", glyph, 118, ui::kCentre, {0, 4}, {size, size});
  arrow->outlineColor = Color::Rgb(10, 60, 140);
  arrow->outlineWidth = 5;
  arrow->raycastTarget = false;
  auto* powerup = root->AddComponent<Powerup>();
  // A column clear gets its beam path in particleClearColumn, any other type in ParticleClearRow;
  // the field not chosen keeps its default.
  powerup->powerupType = type;
  (type == PowerupType::ClearColumn ? powerup->particleClearColumn : powerup->ParticleClearRow) = beam;
  root->AddComponent<DragHandler>();
  // The box is 48 wide on a tile of 164, so overlap is judged within 24 of the centre and not by
  // the tile's edges.
  root->AddComponent<engine::Collider2D>()->size = Vec2{PuzzlePrefabs::kDieHitBox, PuzzlePrefabs::kDieHitBox};
  root->AddComponent<engine::CanvasGroup>();
  root->AddComponent<engine::DrawLayer>()->layer = BoardLayer::DICE;  // over the cells, as a die
  return root;
}

// The flash along the cleared line, from the drop cell outwards.
GameObject* MakeBeam(GameObject* parent, const char* name, bool vertical) {
  // The same two numbers swapped: a column beam is 150 by 990, a row beam 990 by 150. The white
  // core is 34 thick and takes 92% of the length, about 911, so the glow reaches past its ends.
  Vec2 size = vertical ? Vec2{150, kBeamLength} : Vec2{kBeamLength, 150};
  GameObject* root = ui::Node(parent, name, ui::kCentre, {0, 0}, size);
  auto* glow = root->AddComponent<engine::Image>();
  glow->sprite = ui::Glow(128, Color(0.75f, 0.95f, 1, 0.95f));
  glow->raycastTarget = false;
  ui::Picture(root, "Core", ui::Rounded(64, 64, 16, Color(1, 1, 1, 0.9f)), ui::kCentre, {0, 0},
              vertical ? Vec2{34, kBeamLength * 0.92f} : Vec2{kBeamLength * 0.92f, 34})
      ->type = engine::ImageType::Sliced;
  auto* burst = root->AddComponent<BurstEffect>();
  burst->kind = BurstEffect::Kind::Beam;
  // The small value, 0.15, belongs to the long axis and the 1 to the thickness. Swapping them
  // would make the beam open sideways instead of along its line.
  burst->beamFrom = vertical ? Vec2{1, 0.15f} : Vec2{0.15f, 1};
  // Tied to the power-up's own constant, so the flash and the power-up's timing change together.
  burst->duration = Powerup::PARTICLE_SECONDS;
  root->AddComponent<engine::DrawLayer>()->layer = BoardLayer::EFFECTS;
  root->AddComponent<itemDestroyer>();  // a second clear at once flashes its own line only
  return root;
}

// One item of the shop: a raised button with the item's picture and name, and its price in
// either payment mode beneath.
void Item(PopupPowerUp* popup, GameObject* card, int index, float x, const char* caption,
          void (PopupPowerUp::*onItem)()) {
  // Indexes start at 0 and handler names at 1: index 0 gives "PopupPowerUp.OnItem_1". The caller
  // has to pass the member function with the matching number, since nothing here checks it.
  const std::string handler = "PopupPowerUp.OnItem_" + std::to_string(index + 1);
  // The button's own text stays empty because the name gets a separate label lower on the face;
  // the caption serves here as the object's name.
  engine::Button* button = PopupArt::BigButton(card, caption, "", handler, [popup, onItem] { (popup->*onItem)(); },
                                               {x, 10}, {250, 420}, Color::Rgb(130, 98, 230), Color::Rgb(74, 48, 170));
  GameObject* face = button->gameObject();
  // A tall button's shine would cross its picture: a thin one along the top edge.
  if (GameObject* shine = face->Child("Shine")) shine->transform().sizeDelta.y = 40;
  GameObject* icon = ui::Node(face, "Icon", ui::kCentre, {0, 70}, {170, 170});
  // Index 0 is the bomb, shown as the last die face in a golden glow. Index 1 shows the vertical
  // arrow and index 2 the horizontal one, the same glyphs the clears carry in the tray.
  if (index == 0) {
    ui::Picture(icon, "Glow", ui::Glow(128, Color(1, 0.85f, 0.3f, 0.8f)), ui::kCentre, {0, 0}, {230, 230})
        ->raycastTarget = false;
    ui::Picture(icon, "Die", DiceArt::Faces()[DiceArt::kLevels - 1], ui::kCentre, {0, 0}, {150, 150})->raycastTarget = false;
  } else {
    ui::Picture(icon, "Tile", ui::Gradient(128, 128, kBeamTop, kBeamBottom, 34), ui::kCentre, {0, 0}, {150, 150})
        ->type = engine::ImageType::Sliced;
    auto* arrow = ui::Label(icon, "Arrow", index == 1 ? "\u2195" : "\u2194", 110, ui::kCentre, {0, 4}, {150, 150});
    arrow->outlineColor = Color::Rgb(10, 60, 140);
    arrow->outlineWidth = 5;
  }
  auto* name = ui::Label(face, "Name", caption, 46, ui::kCentre, {0, -60}, {240, 60});
  name->outlineColor = Color(0, 0, 0, 0.3f);
  name->outlineWidth = 3;

  // The gem price and the video price lie on the same spot with the same size, so just one of them
  // can show at a time. Both are built active, and the popup gets them in two lists to switch
  // between.
  GameObject* gems = ui::Node(face, "Gem Price", ui::kCentre, {0, -140}, {220, 80});
  ui::Fill(gems, "Back", ui::Rounded(128, 64, 32, Color(0, 0, 0, 0.25f)))->type = engine::ImageType::Sliced;
  ui::Picture(gems, "Gem", RewardArt::Gem(), {0, 0.5f}, {16, 0}, {60, 60});
  // The price label is handed over through popup->text, at the same position in the list as this
  // item's panels.
  popup->text.push_back(ui::Label(gems, "Price", "500", 46, {1, 0.5f}, {-18, 0}, {130, 70}, Color::Rgb(178, 235, 242)));
  popup->DiamondModeShow.push_back(gems);

  GameObject* video = ui::Node(face, "Video Price", ui::kCentre, {0, -140}, {220, 80});
  ui::Fill(video, "Back", ui::Rounded(128, 64, 32, Color::Rgb(255, 160, 40)))->type = engine::ImageType::Sliced;
  ui::Label(video, "Play", "\u25B6", 44, {0, 0.5f}, {18, 0}, {56, 70});
  ui::Label(video, "Free", "FREE", 44, {1, 0.5f}, {-20, 0}, {130, 70});
  popup->videos.push_back(video);
}

GameObject* BuildPopup(GameObject* parent) {
  GameObject* root = GameObject::Create("Popup Power Up", parent);
  auto* popup = root->AddComponent<PopupPowerUp>();
  GameObject* card = PopupArt::Frame(root, popup, {900, 980}, "POWER-UPS").card;
  auto* hint = PopupArt::Ink(card, "Hint", "Pick one: it waits in the tray until you drop it on an empty cell.", 40,
                             {0, 300}, {760, 120});
  hint->bold = false;
  // Keep the calls in index order, because the popup's lists are filled in that order. With
  // centres 280 apart and buttons 250 wide, 30 is left between neighbours.
  Item(popup, card, 0, -280, "BOMB", &PopupPowerUp::OnItem_1);
  Item(popup, card, 1, 0, "COLUMN", &PopupPowerUp::OnItem_2);
  Item(popup, card, 2, 280, "ROW", &PopupPowerUp::OnItem_3);

  GameObject* peek = ui::Node(card, "Peek", ui::kCentre, {0, -330}, {560, 110});
  auto* back = peek->AddComponent<engine::Image>();
  back->sprite = ui::Rounded(128, 64, 32, Color(0.42f, 0.3f, 0.75f, 0.18f));
  back->type = engine::ImageType::Sliced;
  auto* peekLabel = ui::Label(peek, "Label", "\u25C9  PEEK AT BOARD", 40, ui::kCentre, {0, 0}, {540, 100}, c::kDusk);
  // The label takes no press, so it cannot come between the finger and the object that carries
  // PopupPowerUpPreview.
  peekLabel->raycastTarget = false;
  peek->AddComponent<PopupPowerUpPreview>();
  PopupArt::CloseButton(card, "PopupPowerUp.OnClose", [popup] { popup->OnClose(); });
  return root;
}
}  // namespace

// The lambdas bind the extra arguments, since a builder receives just the parent. Glyph, type and
// beam path have to agree within a call: a ClearColumn with ROW_BEAM would clear a column and
// flash a row.
void PowerupPrefabs::Register() {
  engine::Prefabs::Register(VERTICAL, [](GameObject* p) {
    return MakeClear(p, "Vertical Clear", "\u2195", PowerupType::ClearColumn, COLUMN_BEAM);
  });
  engine::Prefabs::Register(HORIZONTAL, [](GameObject* p) {
    return MakeClear(p, "Horizontal Clear", "\u2194", PowerupType::ClearRow, ROW_BEAM);
  });
  engine::Prefabs::Register(COLUMN_BEAM, [](GameObject* p) { return MakeBeam(p, "Clear Column", true); });
  engine::Prefabs::Register(ROW_BEAM, [](GameObject* p) { return MakeBeam(p, "Clear Row", false); });
  engine::Prefabs::Register(PopupPowerUp::TEMPLATE, BuildPopup);
}
