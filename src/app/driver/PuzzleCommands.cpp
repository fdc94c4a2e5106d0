#include "app/driver/PuzzleCommands.h"

#include <charconv>

#include "app/driver/AutomationDriver.h"
#include "app/driver/EconomyCommands.h"
#include "engine/ui/Collider2D.h"
#include "engine/ui/EventSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "persistence/DataGameSave.h"
#include "puzzle/DragHandler.h"
#include "puzzle/GameBoard.h"
#include "puzzle/GamePiece.h"
#include "puzzle/GeneratePieces.h"
#include "puzzle/PowerupSlots.h"
#include "puzzle/Tile.h"
#include "puzzle/TwoPiece.h"
#include "shell/GameManager.h"

using engine::GameObject;
using engine::Vec2;
using puzzle::DragHandler;
using puzzle::GameBoard;
using puzzle::GeneratePieces;
using puzzle::PIECE_LEVELS;
using puzzle::PieceValue;
using puzzle::PowerupSlotItem;
using puzzle::Tile;
using puzzle::TwoPiece;

namespace {
constexpr int kDragSteps = 12;

GameBoard& Board() {
  auto* board = GameBoard::Instance();
  if (!board) throw DriverError("no board in this scene");
  return *board;
}

GeneratePieces& Generator() {
  auto* g = GeneratePieces::Instance();
  if (!g) throw DriverError("no tray in this scene");
  return *g;
}

int Level(const std::string& text) {
  int v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < 0 || v > PIECE_LEVELS)
    throw DriverError("a level is a number from 1 to 7 (0: empty), got \"" + text + "\"");
  return v;
}

// The die (or power-up) a source word names: what the finger presses; `gap` presses the tray's
// pair in its middle, between its two dice.
GameObject* FindSource(const std::string& word) {
  GameObject* piece = Generator().currentPiece.get();
  if (word == "slot1" || word == "slot2" || word == "slot3") {
    GameObject* item = PowerupSlotItem(Generator(), word[4] - '1');
    if (!item) throw DriverError("no power-up in " + word);
    return item;
  }
  if (word != "tray" && word != "tray2" && word != "gap")
    throw DriverError("SRC is tray, tray2, gap, slot1, slot2 or slot3");
  if (!piece || piece->IsDestroyed()) throw DriverError("the tray is empty");
  if (auto* pair = piece->GetComponent<TwoPiece>())
    return word == "gap" ? piece : word == "tray" ? pair->piece1 : pair->piece2;
  if (word != "tray") throw DriverError("the tray holds a single die, not a pair");
  return piece;
}

// What follows the finger: the pair of the pressed die (or gap), or the pressed piece itself.
GameObject* Moved(GameObject* pressed) {
  if (TwoPiece* pair = TwoPiece::Of(pressed)) return pair->gameObject();
  return pressed;
}

// Where the pressed point has to go for the piece to land on `cell`: the pressed die's centre on
// the cell's, or, for the gap, the pair's middle where it lies when its first die is on the cell.
Vec2 PressTarget(GameObject* pressed, Vec2 cell) {
  auto* pair = pressed->GetComponent<TwoPiece>();
  if (!pair || !pair->piece1) return cell;
  return cell + pressed->transform().position() - pair->piece1->transform().position();
}

Vec2 CellCentre(const std::string& cellText) {
  int r = -1, c = -1;
  auto comma = cellText.find(',');
  if (comma != std::string::npos) {
    std::from_chars(cellText.data(), cellText.data() + comma, r);
    std::from_chars(cellText.data() + comma + 1, cellText.data() + cellText.size(), c);
  }
  if (!GameBoard::ValidTile(r, c)) throw DriverError("a cell is R,C with R and C from 0 to 4, got \"" + cellText + "\"");
  Tile* tile = Board().GetTileAt(r, c);
  if (!tile) throw DriverError("the board has no cell " + cellText);
  return tile->transform().position();
}

// A finger's drag of a tray piece (or power-up) to a cell or off the board: where it presses and
// where it lifts, the held die floating above the finger by the drag handler's lift.
struct FingerPath {
  GameObject* pressed;
  Vec2 press, lift;
};
FingerPath PathOf(const std::string& source, const std::string& where) {
  GameObject* pressed = FindSource(source);
  auto* handler = pressed->GetComponent<DragHandler>();
  Vec2 lift = handler ? handler->FloatOffset() : Vec2{0, 0};
  Vec2 target;
  if (where == "off") {
    GameObject* panel = GameObject::Find("GameBoardPanel");
    engine::Rect board = panel ? panel->transform().WorldBounds() : engine::Rect{};
    target = {board.x + board.w * 0.5f, board.y + board.h + 260};  // above the board, clear of every cell
  } else {
    target = PressTarget(pressed, CellCentre(where));
  }
  return {pressed, pressed->transform().position(), target - lift};
}

// True when the drop took the piece: it left the tray's holder (onto a cell, or used up). A
// refused drop puts it back where it was, and a popup over the tray leaves it untouched.
bool Drag(AutomationDriver& d, const DriverLine& l) {
  if (l.args.size() != 2) throw DriverError("usage: drag SRC R,C | drag SRC off");
  const auto [pressed, press, finger] = PathOf(l.args[0], l.args[1]);
  engine::Handle<GameObject> moved = Moved(pressed)->handle();
  GameObject* holder = moved->parent();
  auto& events = engine::EventSystem::Get();
  events.PointerDown(press, engine::PointerSource::Touch);
  d.runner().RunFrames(1);
  for (int i = 1; i <= kDragSteps; ++i) {
    events.PointerMove(engine::Lerp(press, finger, static_cast<float>(i) / kDragSteps));
    d.runner().RunFrames(1);
  }
  events.PointerUp(finger);
  d.runner().RunFrames(1);
  return !moved || moved->IsDestroyed() || moved->parent() != holder;
}

// True when the tap turned the pair a quarter turn; a single die, a guarded step or a popup
// over the tray turns nothing.
bool Tap(AutomationDriver& d, const DriverLine& l) {
  if (l.args.size() != 1) throw DriverError("usage: tap SRC");
  GameObject* pressed = FindSource(l.args[0]);
  engine::Handle<GameObject> moved = Moved(pressed)->handle();
  const float rotation = moved->transform().localRotation;
  Vec2 at = pressed->transform().position();
  engine::EventSystem::Get().PointerDown(at);
  d.runner().RunFrames(1);
  engine::EventSystem::Get().PointerUp(at);
  d.runner().RunFrames(1);
  return moved && !moved->IsDestroyed() && moved->transform().localRotation != rotation;
}

void FixtureBoard(const DriverLine& l) {
  if (l.args.size() != 26) throw DriverError("usage: fixture board followed by 25 levels, rows top to bottom");
  GameBoard& board = Board();
  GeneratePieces& generator = Generator();
  for (int i = 0; i < 25; ++i) {
    int level = Level(l.args[i + 1]);
    Tile* tile = board.GetTileAt(i / 5, i % 5);
    if (!tile) continue;
    if (tile->gamePiece()) {
      tile->DestroyGamePiece();
      tile->SetGamePiece(nullptr);
    }
    if (level == 0) continue;
    if (!tile->PutNewDie(generator.gamePiecePrefab, static_cast<PieceValue>(level - 1)))
      throw DriverError("the die template is missing");
  }
}

void FixtureTray(const DriverLine& l) {
  bool single = l.args.size() == 3 && l.args[1] == "single";
  bool pair = l.args.size() == 4 && l.args[1] == "pair";
  if (!single && !pair) throw DriverError("usage: fixture tray single L | fixture tray pair L1 L2");
  int v1 = Level(l.args[2]), v2 = pair ? Level(l.args[3]) : 1;
  if (v1 == 0 || v2 == 0) throw DriverError("a tray die has a level from 1 to 7");
  GeneratePieces& generator = Generator();
  if (GameObject* old = generator.currentPiece.get()) GameObject::Destroy(old);
  generator.currentPiece.reset();
  if (!generator.GeneratePiece(single, static_cast<PieceValue>(v1 - 1), static_cast<PieceValue>(v2 - 1)))
    throw DriverError("no two adjacent empty cells: a pair cannot be offered");
}

// A player who has finished the tutorial: the next game starts without it (where a script
// cannot set the game's data itself, as in the browser).
void FixtureTutorialDone() {
  if (!persistence::DataGameSave::data) throw DriverError("the game's data is not loaded yet");
  persistence::DataGameSave::data->isTutorialDone = true;
}
}  // namespace

void RegisterPuzzleCommands(AutomationDriver& d) {
  d.Register("drag", [&d](const DriverLine& l) {
    auto answer = AutomationDriver::Ok();
    answer["placed"] = Drag(d, l);
    return answer;
  });
  // Where a real finger goes, in the screen's pixels: `where SRC R,C` (or `off`) the press and
  // the lift of that drag, `where SRC` the piece's centre (a browser test plays it with touches).
  d.Register("where", [](const DriverLine& l) {
    if (l.args.empty() || l.args.size() > 2) throw DriverError("usage: where SRC [R,C | off]");
    // The pointer's space is the one pieces are placed in.
    auto point = [](Vec2 at) {
      const Vec2 device = engine::Screen::ReferenceToDevice(at);
      return nlohmann::ordered_json{{"x", device.x}, {"y", device.y}};
    };
    auto answer = AutomationDriver::Ok();
    if (l.args.size() == 1) {
      answer["at"] = point(FindSource(l.args[0])->transform().position());
      return answer;
    }
    const FingerPath path = PathOf(l.args[0], l.args[1]);
    answer["press"] = point(path.press);
    answer["lift"] = point(path.lift);
    return answer;
  });
  d.Register("tap", [&d](const DriverLine& l) {
    auto answer = AutomationDriver::Ok();
    answer["turned"] = Tap(d, l);
    return answer;
  });
  d.Register("fixture", [](const DriverLine& l) {
    if (!l.args.empty() && l.args[0] == "board")
      FixtureBoard(l);
    else if (!l.args.empty() && l.args[0] == "tray")
      FixtureTray(l);
    else if (!l.args.empty() && l.args[0] == "cash")
      FixtureCash(l);
    else if (!l.args.empty() && l.args[0] == "gems")
      FixtureGems(l);
    else if (l.args.size() == 2 && l.args[0] == "tutorial" && l.args[1] == "done")
      FixtureTutorialDone();
    else
      throw DriverError(
          "usage: fixture board V×25 | fixture tray single L | fixture tray pair L1 L2 | fixture cash CENTS | "
          "fixture gems N | fixture tutorial done");
    return AutomationDriver::Ok();
  });
}
