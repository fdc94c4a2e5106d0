#include "app/scenes/TutorialBuilder.h"

#include <algorithm>
#include <string>

#include "app/art/DiceArt.h"
#include "app/art/PopupArt.h"
#include "app/scenes/Pulse.h"
#include "app/art/TutorialArt.h"
#include "app/art/UiKit.h"
#include "engine/ui/CanvasGroup.h"
#include "persistence/DataGameSave.h"
#include "puzzle/Tutorials.h"
#include "shell/AnimationHelper.h"
#include "shell/Popups.h"

using engine::Color;
using engine::GameObject;
using engine::Rect;
using engine::Vec2;
using persistence::DataGameSave;
using shell::AnimationHelper;
using shell::Popups;
using puzzle::Tutorials;
using puzzle::levelOne;
using puzzle::levelTwo;
namespace c = ui::colors;

namespace {
constexpr float kWindowPad = 14;     // reference pixels round the target cells
constexpr float kHintY = -276;       // between the board and the tray
constexpr Color kDim{0.05f, 0.02f, 0.14f, 0.74f};
constexpr int kMoves = 4;
constexpr float kCardHeight = 1140;  // the completion card

GameObject* Cell(int row, int column) {
  return GameObject::Find("TileRow" + std::to_string(row + 1) + "Column" + std::to_string(column + 1));
}

// A cell's rectangle in the layer's own space (centred; the layer may be scaled).
Rect InLayer(GameObject* layer, GameObject* cell) {
  const Rect world = cell->transform().WorldBounds();
  const auto& t = layer->transform();
  const Vec2 lowLeft = t.InverseTransformPoint({world.x, world.y}) - t.rect().Center();
  const Vec2 topRight = t.InverseTransformPoint({world.x + world.w, world.y + world.h}) - t.rect().Center();
  return {lowLeft.x, lowLeft.y, topRight.x - lowLeft.x, topRight.y - lowLeft.y};
}

// The rectangle covering the cells from (r0, c0) to (r1, c1), padded, in the layer's space.
Rect Cells(GameObject* layer, int r0, int c0, int r1, int c1) {
  Rect a = InLayer(layer, Cell(r0, c0)), b = InLayer(layer, Cell(r1, c1));
  float x0 = std::min(a.x, b.x) - kWindowPad, y0 = std::min(a.y, b.y) - kWindowPad;
  float x1 = std::max(a.x + a.w, b.x + b.w) + kWindowPad, y1 = std::max(a.y + a.h, b.y + b.h) + kWindowPad;
  return {x0, y0, x1 - x0, y1 - y0};
}

GameObject* Stretched(GameObject* parent, const std::string& name) {
  GameObject* o = GameObject::Create(name, parent);
  o->transform().Stretch();
  return o;
}

// The title over every move and its count.
void Header(GameObject* overlay, int move) {
  auto* title = ui::Label(overlay, "Title", "HOW TO PLAY", 76, ui::kCentre, {0, 872}, {1000, 100}, c::kGold);
  title->outlineColor = c::kInk;
  title->outlineWidth = 6;
  title->shadowColor = Color(0, 0, 0, 0.35f);
  ui::Label(overlay, "Count", "MOVE " + std::to_string(move) + " OF " + std::to_string(kMoves), 38, ui::kCentre,
            {0, 800}, {600, 50}, c::kSoft);
}

void Hint(GameObject* overlay, const std::string& text) {
  GameObject* pill = ui::Node(overlay, "Hint", ui::kCentre, {0, kHintY}, {980, 112});
  ui::Fill(pill, "Back", ui::Gradient(490, 56, Color::Rgb(132, 88, 228), Color::Rgb(84, 50, 170), 28));
  ui::Fill(pill, "Edge", ui::Rounded(128, 128, 54, Color::Clear(), 5, c::kGold))->type = engine::ImageType::Sliced;
  auto* label = ui::Label(pill, "Text", text, 46, ui::kCentre, {0, 2}, {950, 104}, Color::White());
  label->outlineColor = Color(0, 0, 0, 0.3f);
  label->outlineWidth = 3;
}

// A dimmed screen with a window over `target`, ringed by a breathing gold highlight.
GameObject* Overlay(GameObject* layer, const std::string& name, int move, const Rect* target, const std::string& hint) {
  std::vector<Rect> windows;
  if (target) windows.push_back(*target);
  GameObject* overlay = ui::Fill(layer, name, TutorialArt::Overlay(windows, kDim, layer->transform().size()))->gameObject();
  if (target) {
    auto* ring = ui::Picture(overlay, "Highlight", ui::Rounded(128, 128, 40, Color::Clear(), 8, c::kGold), ui::kCentre,
                             target->Center(), {target->w + 6, target->h + 6});
    ring->type = engine::ImageType::Sliced;
    ring->gameObject()->AddComponent<Pulse>();
  }
  Header(overlay, move);
  Hint(overlay, hint);
  return overlay;
}

// Three dice of a kind and the die they merge into.
void MergePicture(GameObject* card) {
  const auto& faces = DiceArt::Faces();
  for (int i = 0; i < 3; ++i)
    ui::Picture(card, "Die", faces[levelOne], ui::kCentre, {-300.f + i * 120.f, 60}, {112, 112});
  ui::Label(card, "Arrow", "\u279C", 90, ui::kCentre, {75, 60}, {110, 116}, c::kDusk);
  auto* big = ui::Picture(card, "Merged", faces[levelTwo], ui::kCentre, {240, 60}, {150, 150});
  big->gameObject()->AddComponent<Pulse>()->low = 0.8f;
}

// Grows the card in each time the panel opens.
class PopIn : public engine::Component {
 public:
  GameObject* card = nullptr;
  void OnEnable() override {
    if (card) AnimationHelper::ScaleHalfShow(card, card->GetComponent<engine::CanvasGroup>(), {1, 1}, 2.5f);
  }
};

GameObject* CompletionPanel(GameObject* layer, Tutorials* tutorial) {
  GameObject* panel = Stretched(layer, "Complete");
  auto* shade = ui::Fill(panel, "Shade", nullptr, Color(0.04f, 0.01f, 0.12f, 0.78f));
  shade->raycastTarget = true;  // nothing underneath takes a touch while it shows
  GameObject* card = ui::Node(panel, "Card", ui::kCentre, {0, 60}, {880, kCardHeight});
  card->AddComponent<engine::CanvasGroup>();
  ui::Picture(card, "Shadow", ui::Rounded(256, 256, 64, Color(0, 0, 0, 0.35f)), ui::kCentre, {0, -16}, {880, kCardHeight})
      ->type = engine::ImageType::Sliced;
  ui::Fill(card, "Back", ui::Gradient(440, 530, Color::Rgb(255, 252, 244), Color::Rgb(232, 222, 255), 32));
  ui::Fill(card, "Edge", ui::Rounded(256, 256, 64, Color::Clear(), 9, c::kGold))->type = engine::ImageType::Sliced;

  GameObject* ribbon = ui::Node(card, "Ribbon", ui::kTop, {0, 60}, {760, 150});
  ui::Fill(ribbon, "Back", ui::Gradient(380, 75, Color::Rgb(255, 214, 90), Color::Rgb(251, 140, 0), 37));
  auto* title = ui::Label(ribbon, "Title", "WELL DONE!", 84, ui::kCentre, {0, 4}, {740, 140}, Color::White());
  title->outlineColor = Color::Rgb(170, 80, 0);
  title->outlineWidth = 6;
  static const auto star = engine::Sprite::Star(96, c::kGold);
  const float starX[3] = {-150, 0, 150}, starY[3] = {-150, -128, -150}, starSize[3] = {96, 124, 96};
  for (int i = 0; i < 3; ++i)
    ui::Picture(card, "Star", star, ui::kTop, {starX[i], starY[i]}, {starSize[i], starSize[i]});

  auto* lead = ui::Label(card, "Lead", "You know the moves!", 58, ui::kCentre, {0, 222}, {800, 80}, c::kInk);
  lead->shadowColor = Color(1, 1, 1, 0.8f);
  MergePicture(card);
  ui::Label(card, "Body",
            "Three or more equal dice that touch merge into a higher one. Chain merges for combos "
            "and reach the <color=#FFA000>golden die</color>!",
            40, ui::kCentre, {0, -110}, {780, 190}, Color::Rgb(86, 62, 150), false);

  PopupArt::BigButton(card, "Play", "LET'S PLAY!", "Tutorials.OnDoneTutorial", [tutorial] { tutorial->OnDoneTutorial(); },
                      {0, -330}, {580, 150});
  PopupArt::BigButton(card, "Home", "HOME", "Tutorials.TakeHome", [tutorial] { tutorial->TakeHome(); }, {0, -495},
                      {320, 110}, PopupArt::kBlueTop, PopupArt::kBlueBottom);
  panel->AddComponent<PopIn>()->card = card;
  panel->SetActive(false);
  return panel;
}

GameObject* Hand(GameObject* layer) {
  const float w = TutorialArt::kHandWidth * 1.25f, h = TutorialArt::kHandHeight * 1.25f;
  auto* image = ui::Picture(layer, "Hand", TutorialArt::Hand(), ui::kCentre, {380, -620}, {w, h});
  image->transform().pivot = TutorialArt::kFingertip;
  image->transform().localScale = {1.2f, 1.2f};
  return image->gameObject();
}
// The overlays of the four moves, the hand, and the completion card.
void BuildPieces(GameObject* canvas, Tutorials* t) {
  GameObject* layer = Stretched(canvas, "TutorialLayer");
  Rect centre = Cells(layer, 2, 2, 2, 2), pair = Cells(layer, 3, 1, 3, 2), block = Cells(layer, 2, 2, 3, 3);
  t->fullBackground = Overlay(layer, "FullBackground", 3, nullptr, "Tap the pair to turn it");
  t->darkBackground = {Overlay(layer, "DarkBackground1", 1, &centre, "Drag the die onto the glowing cell"),
                       Overlay(layer, "DarkBackground2", 2, &pair, "Now drop the pair right here"),
                       Overlay(layer, "DarkBackground3", 4, &block, "Drop it to line up three of a kind!")};
  t->NextPieceTempNode = Stretched(layer, "NextPieceTempNode");
  t->hand = Hand(layer);
  // On the first popup layer, as a popup would be: its shade covers the advert banner too.
  GameObject* popupLayer = Popups::CanvasPopup();
  t->completeGo = CompletionPanel(popupLayer ? popupLayer : layer, t);
  t->tile_1 = Cell(2, 2);
  t->tile_2b = Cell(3, 1);
  t->tile_3 = Cell(2, 3);
}
}  // namespace

void TutorialBuilder::Build(const TutorialSceneParts& parts) {
  GameObject* host = GameObject::Create("Tutorial");
  host->SetActive(false);  // Awake once the references below are in place
  auto* t = host->AddComponent<Tutorials>();
  t->NextDiceGo = parts.preview;
  t->NextPieceGo = parts.tray;
  t->NextPieceRootNode = parts.trayRoot;
  t->trayShift = parts.trayShift;
  t->uiRoot = parts.uiRoot;
  t->allUI = parts.allUI;
  t->UI_1 = parts.ui1;
  t->btnsHider = parts.btnsHider;
  // A player who has finished the tutorial goes straight to Done: its overlays, hand and
  // completion card, most of what a play screen costs to build, are made only for one who has not.
  if (!DataGameSave::data || !DataGameSave::data->isTutorialDone) BuildPieces(parts.canvas, t);
  host->SetActive(true);
}
