#include "app/scenes/PlaySceneBuilder.h"

#include <string>

#include "app/art/DiceArt.h"
#include "app/scenes/BannerRoom.h"
#include "app/art/PopupArt.h"
#include "app/scenes/PlayHud.h"
#include "app/scenes/PopupPrefabs.h"
#include "app/scenes/PowerupPrefabs.h"
#include "app/scenes/PuzzlePrefabs.h"
#include "app/art/SoundArt.h"
#include "app/scenes/TutorialBuilder.h"
#include "app/art/UiKit.h"
#include "economy/Paypals.h"
#include "economy/PopupGiftReward.h"
#include "engine/ui/Collider2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/SortingGroup.h"
#include "puzzle/Arrows.h"
#include "puzzle/GameBoard.h"
#include "puzzle/GameStats.h"
#include "puzzle/GameKeeper.h"
#include "puzzle/GeneratePieces.h"
#include "puzzle/NextDices.h"
#include "puzzle/PopupPowerUp.h"
#include "puzzle/ProgressBars.h"
#include "puzzle/Tile.h"
#include "shell/BtnsHider.h"
#include "shell/PlayScene.h"
#include "shell/Sounds.h"
#include "shell/UIManager.h"

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using shell::BtnsHider;
using shell::PlayScene;
using shell::Popups;
using shell::Sounds;
using shell::UIManager;
using economy::PopupGiftReward;
using puzzle::Arrows;
using puzzle::GameBoard;
using puzzle::GameKeeper;
using puzzle::GameStats;
using puzzle::GeneratePieces;
using puzzle::NextDices;
using puzzle::PopupPowerUp;
using puzzle::ProgressBars;
using puzzle::Tile;
namespace c = ui::colors;

namespace {
constexpr float kBoardY = 278;
constexpr float kTrayY = -544;  // between the gift bar and the power-ups
// Tall enough for a pair turned upright with its boxes, and a margin round them.
constexpr float kBoxSize = 190;
constexpr float kTrayHeight = PuzzlePrefabs::kCellPitch + kBoxSize + 26;
constexpr float kTrayWidth = 540;
// The tray and the NEXT panel beside it make one row: the same top and height, centred under the
// board.
constexpr float kNextWidth = 190;
constexpr float kRowGap = 20;
constexpr float kTrayX = -(kNextWidth + kRowGap) / 2;
constexpr float kNextX = (kTrayWidth + kRowGap) / 2;
constexpr float kFirstBoxX = -140;  // from the tray's middle
constexpr float kPowerupSize = 150;

GameObject* BuildBoard(GameObject* canvas) {
  const float pitch = PuzzlePrefabs::kCellPitch, cell = PuzzlePrefabs::kCellSize;
  const float side = pitch * 5 + 34;
  GameObject* panel = ui::Node(canvas, "GameBoardPanel", ui::kCentre, {0, kBoardY}, {side, side});
  ui::Picture(panel, "Shadow", ui::Rounded(256, 256, 56, Color(0, 0, 0, 0.3f)), ui::kCentre, {0, -12}, {side, side})
      ->type = engine::ImageType::Sliced;
  auto* frame = ui::Fill(panel, "Frame", ui::Rounded(256, 256, 56, c::kPanel, 6, Color::Rgb(130, 104, 214)));
  frame->type = engine::ImageType::Sliced;
  panel->AddComponent<GameBoard>();
  panel->AddComponent<engine::SortingGroup>();  // cell backgrounds first, then the dice over all of them
  auto cellSprite = ui::Rounded(128, 128, 26, c::kCell, 3, c::kCellEdge);
  for (int r = 0; r < 5; ++r)
    for (int col = 0; col < 5; ++col) {
      std::string name = "TileRow" + std::to_string(r + 1) + "Column" + std::to_string(col + 1);
      Vec2 at{(col - 2) * pitch, (2 - r) * pitch};
      GameObject* tileObject = ui::Node(panel, name, ui::kCentre, at, {cell, cell});
      auto* image = tileObject->AddComponent<engine::Image>();
      image->sprite = cellSprite;
      image->type = engine::ImageType::Sliced;
      image->raycastTarget = false;
      auto* tile = tileObject->AddComponent<Tile>();
      tile->mergePoof = "Prefabs/Effects/Merge Poof";
      tile->smallStars = "Prefabs/Effects/Small Stars";
      tile->mediumStars = "Prefabs/Effects/Medium Stars";
      tile->largeStars = "Prefabs/Effects/Large Stars";
      tile->superStars = "Prefabs/Effects/Super Stars";
      tile->goldenBurst = PuzzlePrefabs::GOLDEN_BURST;
      tileObject->AddComponent<engine::Collider2D>();
    }
  return panel;
}

GameObject* Slot(GameObject* parent, const std::string& name, Vec2 at, float size) {
  auto* image = ui::Picture(parent, name, ui::Rounded(128, 128, 30, Color(1, 1, 1, 0.10f), 4, Color(1, 1, 1, 0.35f)),
                            ui::kCentre, at, {size, size});
  image->type = engine::ImageType::Sliced;
  return image->gameObject();
}

NextDices* BuildPreview(GameObject* canvas) {
  GameObject* panel = ui::Node(canvas, "NextDice", ui::kCentre, {kNextX, kTrayY}, {kNextWidth, kTrayHeight});
  ui::Fill(panel, "Back", ui::Rounded(128, 128, 40, Color(0, 0, 0, 0.18f)))->type = engine::ImageType::Sliced;
  ui::Label(panel, "Title", "NEXT", 38, ui::kTop, {0, -18}, {180, 50}, c::kSoft);
  auto* next = panel->AddComponent<NextDices>();
  next->sprDice = DiceArt::Faces();
  // Level with the pieces in the tray.
  next->singleGo = ui::Node(panel, "Single", ui::kCentre, {0, 0}, {100, 100});
  next->singleImg = ui::Picture(next->singleGo, "Die", nullptr, ui::kCentre, {0, 0}, {100, 100});
  next->doubleGo = ui::Node(panel, "Double", ui::kCentre, {0, 0}, {200, 100});
  next->doubleImgGo = ui::Node(next->doubleGo, "Dice", ui::kCentre, {0, 0}, {200, 100});
  next->doubleImg[0] = ui::Picture(next->doubleImgGo, "Die1", nullptr, ui::kCentre, {-46, 0}, {86, 86});
  next->doubleImg[1] = ui::Picture(next->doubleImgGo, "Die2", nullptr, ui::kCentre, {46, 0}, {86, 86});
  next->singleGo->SetActive(false);
  next->doubleGo->SetActive(false);
  return next;
}

}  // namespace

void PlaySceneBuilder::Build() {
  GameObject* canvas = ui::Canvas("Play Canvas");
  auto* bg = ui::Fill(canvas, "Play Background", ui::Gradient(64, 256, c::kDusk, c::kNight));
  bg->gameObject()->SetTag("Play Background");

  // The regular play interface: hidden, or partly, while the tutorial runs.
  GameObject* uiRoot = ui::Node(canvas, "UIRoot");
  uiRoot->transform().Stretch();
  GameObject* header = ui::Node(uiRoot, "Score", ui::kTop, {0, -20}, {520, 160});
  ui::Fill(header, "Back", ui::Rounded(128, 128, 44, Color(0, 0, 0, 0.22f)))->type = engine::ImageType::Sliced;
  ui::Label(header, "Caption", "SCORE", 34, ui::kTop, {0, -10}, {480, 48}, c::kSoft);
  auto* score = ui::Label(header, "Value", "0", 84, ui::kBottom, {0, 6}, {500, 104}, Color::White());
  score->outlineColor = Color(0, 0, 0, 0.35f);
  score->outlineWidth = 4;

  BuildBoard(canvas);
  const PlayHud hud = PlayHud::Build(uiRoot);

  GameObject* trayRoot = ui::Node(canvas, "NextPieceRootNode");
  trayRoot->transform().Stretch();
  GameObject* tray = ui::Node(trayRoot, "Tray", ui::kCentre, {kTrayX, kTrayY}, {kTrayWidth, kTrayHeight});
  ui::Fill(tray, "Back", ui::Rounded(128, 128, 40, Color(0, 0, 0, 0.18f)))->type = engine::ImageType::Sliced;
  // A single die sits alone in the middle of the tray; a pair lies across both boxes, its turn
  // arrow beside it, and turns with its boxes about its middle, so that every turn stays inside
  // the tray.
  const float pitch = PuzzlePrefabs::kCellPitch;
  const Vec2 middle{0, 0}, firstBox{kFirstBoxX, 0}, pairMiddle{kFirstBoxX + pitch / 2, 0};
  GameObject* singleBox = Slot(tray, "Box", middle, kBoxSize);
  GameObject* boxHolder = ui::Node(tray, "BoxHolder", ui::kCentre, pairMiddle, {pitch + kBoxSize, kBoxSize});
  Slot(boxHolder, "Box1", {-pitch / 2, 0}, kBoxSize);
  Slot(boxHolder, "Box2", {pitch / 2, 0}, kBoxSize);
  GameObject* startingTile = ui::Node(tray, "StartingTile", ui::kCentre, firstBox, {kBoxSize, kBoxSize});
  GameObject* spawn = ui::Node(tray, "SpawnPoint", ui::kCentre, middle, {10, 10});
  GameObject* pairSpawn = ui::Node(tray, "PairPoint", ui::kCentre, pairMiddle, {10, 10});

  // Between the second box and the tray's right end.
  const float secondBoxRight = pairMiddle.x + pitch / 2 + kBoxSize / 2;
  GameObject* arrowRoot =
      ui::Node(tray, "Arrow", ui::kCentre, {(secondBoxRight + kTrayWidth / 2) / 2, 0}, {80, 110});
  auto* arrowGlyph = arrowRoot->AddComponent<engine::Text>();
  arrowGlyph->text = "\u21BB";
  arrowGlyph->fontSize = 84;
  arrowGlyph->color = c::kSoft;

  // At the bottom of the room the screen leaves above the advert banner.
  GameObject* powerups = ui::Node(uiRoot, "Powerups", ui::kBottom, {0, 24}, {900, kPowerupSize});
  GameObject* slots[3];
  const char* glyphs[3] = {"\u2739", "\u2195", "\u2194"};
  for (int i = 0; i < 3; ++i) {
    slots[i] = Slot(powerups, "Powerup" + std::to_string(i + 1), {(i - 1) * 240.f, 0}, kPowerupSize);
    ui::Label(slots[i], "Icon", glyphs[i], 72, ui::kCentre, {0, 0}, {140, 140}, Color(1, 1, 1, 0.55f))
        ->raycastTarget = false;
    ui::Label(slots[i], "Plus", "+", 50, {1, 1}, {6, 6}, {64, 64}, c::kGold)->raycastTarget = false;
    // An empty slot opens the shop; an item waiting in it takes the touch itself.
    slots[i]->GetComponent<engine::Image>()->raycastTarget = true;
    slots[i]->AddComponent<engine::Button>()->AddListener(
        "ProgressBars.showPowerUP", [bar = hud.progressBar->handleAs<ProgressBars>()] {
          Sounds::Play(&Sounds::BtnClicked);
          if (bar) bar->showPowerUP();
        });
  }

  NextDices* preview = BuildPreview(canvas);
  // The cash meter's received badge hangs below the meter, over the board's top edge: it draws
  // after the board, or the board would hide it.
  if (hud.paypal->part) hud.paypal->part->SetParent(canvas, true);
  PopupPrefabs::AddLayers();
  SoundArt::AddSounds();
  // The shop and the gift popup are made with the screen, hidden: painting their pictures and
  // laying out their texts belongs to the scene's load, not to the frame that opens one.
  for (Popups* popup : std::initializer_list<Popups*>{PopupPowerUp::CheckInstance(), PopupGiftReward::CheckInstance()})
    if (popup) popup->Disable();

  GameObject* managers = GameObject::Create("Managers");
  auto* play = managers->AddComponent<PlayScene>();
  engine::Button* pause = PopupArt::BigButton(uiRoot, "Pause", "II", "PlayScene.OnPause", [play] { play->OnPause(); },
                                              {-440, 840}, {130, 130}, PopupArt::kBlueTop, PopupArt::kBlueBottom);
  play->nextDice = preview;
  hud.HandTo(play);
  auto* arrows = arrowRoot->AddComponent<Arrows>();
  arrows->root = arrowRoot;
  arrowRoot->AddComponent<engine::Button>()->AddListener("Arrows.OnTurn", [arrows] { arrows->OnTurn(); });
  play->arrow = arrows;
  auto* uiManager = managers->AddComponent<UIManager>();
  uiManager->scoreText = score;
  uiManager->boxHolder = boxHolder;
  uiManager->singleBox = singleBox;
  uiManager->turnArrow = arrowRoot;
  managers->AddComponent<GameStats>();
  auto* generator = managers->AddComponent<GeneratePieces>();
  generator->startingTile = startingTile;
  generator->singlePiecePos = spawn;
  generator->doublePiecePos = pairSpawn;
  generator->powerup1Tile = slots[0];
  generator->powerup2Tile = slots[1];
  generator->powerup3Tile = slots[2];
  generator->powerupPrefabs = {"", PowerupPrefabs::VERTICAL, PowerupPrefabs::HORIZONTAL};
  std::vector<GameObject*> allUI{header, pause->gameObject()};
  for (GameObject* part : hud.Objects()) allUI.push_back(part);
  // The cash meter shows only while the cash-reward engine runs.
  auto* hider = managers->AddComponent<BtnsHider>();
  hider->activatingObject = {hud.paypal->gameObject()};
  hider->delay = 0.2f;
  GameObject* room = BannerRoom::Leave(canvas, 1);  // the background fills the whole screen
  TutorialBuilder::Build({room, tray, trayRoot, preview->gameObject(), -kTrayX, uiRoot, allUI, {powerups}, hider});
  // Last, so that the board, tray and generator have started when it restores a kept game.
  managers->AddComponent<GameKeeper>();
}
