// Dragging, rotating and dropping through real pointer events.
#include "puzzle/PlayHarness.h"

#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/core/GameObject.h"
#include "puzzle/GameBoard.h"
#include "puzzle/GeneratePieces.h"
#include "puzzle/Tile.h"

using puzzle::GameBoard;
using puzzle::GeneratePieces;
using puzzle::Tile;

using Rows = std::vector<std::string>;
using PairDrag = PlayHarness;

// A pair lies along a row until it is turned, its second die one column to the right of the first,
// and "drag tray" names the first die's cell. On column 4 the second die would need a column 5, so
// the whole pair is refused and neither die is placed.
TEST_F(PairDrag, AnUnrotatedPairDoesNotFitOnTheLastColumnButTurnedHalfwayItDoes) {
  Board({"00000", "00000", "00000", "00000", "00000"});
  Ok("fixture tray pair 1 2");
  Ok("drag tray 2,4");
  EXPECT_EQ(BoardRows()[2], "00000");
  EXPECT_EQ(State()["tray"]["kind"], "pair") << "the refused pair is back in the tray";
  // Two taps take the rotation from 0 to 270 and then to 180, which brings the second die to the
  // left: the first lands on (2,4), the second on (2,3).
  Ok("tap tray");
  Ok("tap tray");
  EXPECT_EQ(State()["tray"]["rotation"], 180);
  Ok("drag tray 2,4");
  EXPECT_EQ(BoardRows()[2], "00021");
}

// The drag names the cell for the die being held. With the second die brought over (1,3) the first
// hangs over (1,2), so the row reads 00120 and not 00012.
TEST_F(PairDrag, APairHeldByItsSecondDieDropsByTheCellUnderItsFirst) {
  Ok("fixture tray pair 1 2");
  Ok("drag tray2 1,3");
  EXPECT_EQ(BoardRows()[1], "00120");
}

// A tap on the pair and a tap on the turn arrow beside it turn the pair alike.
TEST_F(PairDrag, QuarterTurnsMapTheSecondDieAroundTheFirst) {
  struct Case {
    int taps;
    int rotation;
    Rows after;
  };
  for (const char* turn : {"tap tray", "press Arrows.OnTurn"})
    for (const Case& c : {Case{1, 270, {"00000", "00000", "00100", "00200", "00000"}},
                          Case{2, 180, {"00000", "00000", "02100", "00000", "00000"}},
                          Case{3, 90, {"00000", "00200", "00100", "00000", "00000"}},
                          Case{4, 0, {"00000", "00000", "00120", "00000", "00000"}}}) {
      SCOPED_TRACE(std::string(turn) + " " + std::to_string(c.taps) + " times");
      Board({"00000", "00000", "00000", "00000", "00000"});
      Ok("fixture tray pair 1 2");
      Ok("frames 1");
      for (int i = 0; i < c.taps; ++i) Ok(turn);
      EXPECT_EQ(State()["tray"]["rotation"], c.rotation);
      EXPECT_FLOAT_EQ(engine::GameObject::Find("BoxHolder")->transform().localRotation, -90.f * c.taps)
          << "each turn turns the tray's second box";
      Ok("drag tray 2,2");
      EXPECT_EQ(BoardRows(), c.after);
    }
}

// Both dice land in one drop, yet their stamps must still tell which came last. The higher die
// takes the later stamp, and in a pair of equals the second die does.
TEST_F(PairDrag, PairsStampTheHigherDieAsPlacedLast) {
  for (auto [first, second] : {std::pair{2, 1}, std::pair{1, 2}, std::pair{2, 2}}) {
    Board({"00000", "00000", "00000", "00000", "00000"});
    Ok("fixture tray pair " + std::to_string(first) + " " + std::to_string(second));
    Ok("drag tray 2,1");
    auto* board = GameBoard::Instance();
    // Only the difference between the two stamps is checked, so it does not matter what number
    // earlier placements have reached.
    int stamp1 = board->GetTileAt(2, 1)->gamePiece()->idNum();
    int stamp2 = board->GetTileAt(2, 2)->gamePiece()->idNum();
    if (first > second)
      EXPECT_EQ(stamp1, stamp2 + 1) << first << "," << second;
    else
      EXPECT_EQ(stamp2, stamp1 + 1) << first << "," << second;
  }
}

// The pointer is driven by hand because "drag tray" takes hold of the tray's piece, not of a die
// on the board. Ten moves of 40 lead 400 straight down, with a frame after each, so a die that
// could still be lifted would have the chance to follow.
TEST_F(PairDrag, ADieOnTheBoardCannotBeDraggedAgain) {
  Ok("fixture tray single 3");
  Ok("drag tray 0,0");
  EXPECT_EQ(BoardRows()[0], "30000");
  auto& input = engine::EventSystem::Get();
  engine::Vec2 at = GameBoard::Instance()->GetTileAt(0, 0)->transform().position();
  input.PointerDown(at);
  Ok("frames 1");
  for (int i = 1; i <= 10; ++i) {
    input.PointerMove(at + engine::Vec2{0, -40.f * i});
    Ok("frames 1");
  }
  input.PointerUp(at + engine::Vec2{0, -400});
  Ok("frames 2");
  EXPECT_EQ(BoardRows()[0], "30000");
  EXPECT_EQ(BoardRows()[2], "00000");
}

TEST_F(PairDrag, ReleasingOverAnOccupiedCellEnteredFirstAndAnEmptyOneLaterDropsOnTheEmptyOne) {
  Board({"00000", "00000", "00000", "00030", "00000"});
  Ok("fixture tray single 1");
  auto* board = GameBoard::Instance();
  auto* generator = engine::GameObject::Find("StartingTile");
  ASSERT_NE(generator, nullptr);
  engine::Vec2 press = generator->children().back()->transform().position();
  engine::Vec2 occupied = board->GetTileAt(3, 3)->transform().position();
  engine::Vec2 empty = board->GetTileAt(3, 4)->transform().position();
  engine::Vec2 lift{0, 192};  // the die floats one world unit above the finger
  auto& input = engine::EventSystem::Get();
  // The press is a touch, and every later target has the lift subtracted, so that the die and not
  // the finger comes over the cell.
  input.PointerDown(press, engine::PointerSource::Touch);
  Ok("frames 1");
  // Onto the occupied cell, then to the border with its empty neighbour: both are in the
  // hover list, the occupied one first.
  for (int i = 1; i <= 10; ++i) {
    input.PointerMove(engine::Lerp(press, occupied - lift, i / 10.f));
    Ok("frames 1");
  }
  engine::Vec2 border = (occupied + empty) * 0.5f - lift;
  input.PointerMove(border);
  Ok("frames 1");
  // Without this check the drop could succeed merely because the empty cell was the only one
  // hovered. The list must hold both cells at the moment of release.
  EXPECT_EQ(Tile::currentTile.size(), 2u);
  input.PointerUp(border);
  Ok("frames 1");
  EXPECT_EQ(BoardRows()[3], "00031");
}

// A turned pair stays where the player left it: at every quarter turn both dice, and the boxes
// beneath them, lie inside the tray's panel and clear of the gift bar above it.
TEST_F(PairDrag, EveryTurnKeepsThePairAndItsBoxesInsideTheTrayAndOffTheGiftBar) {
  using engine::GameObject;
  using engine::Rect;
  // Touching an edge of the panel still counts as inside.
  const auto inside = [](const Rect& r, const Rect& panel) {
    return r.x >= panel.x && r.y >= panel.y && r.x + r.w <= panel.x + panel.w && r.y + r.h <= panel.y + panel.h;
  };
  Ok("fixture tray pair 1 2");
  GameObject* piece = GameObject::Find("Two Piece");
  GameObject* boxes = GameObject::Find("BoxHolder");
  GameObject* giftBar = GameObject::Find("Gift Bar");
  ASSERT_TRUE(piece && boxes && giftBar);
  const Rect panel = GameObject::Find("Tray")->FindChild("Back")->transform().WorldBounds();
  // Only the parts of the gift bar that are really shown count. The list must not be empty, or the
  // overlap checks below would pass without comparing anything.
  std::vector<Rect> gift;
  for (auto* g : giftBar->GetComponentsInChildren<engine::Graphic>())
    if (g->isActiveAndEnabled()) gift.push_back(g->transform().WorldBounds());
  ASSERT_FALSE(gift.empty());
  EXPECT_FALSE(GameObject::Find("Tray")->Child("Box")->activeInHierarchy()) << "the single die's box gives way to the pair's";
  for (int turn = 0; turn < 4; ++turn) {
    // Turn 0 checks the pair as it arrives, so the first tap comes with turn 1. The rotations are
    // then 0, 270, 180 and 90; the remainder makes 0 of the first 360.
    if (turn > 0) EXPECT_EQ(Run("tap tray")["turned"], true) << turn;
    EXPECT_EQ(State()["tray"]["rotation"], (360 - 90 * turn) % 360);
    for (const char* name : {"Piece1", "Piece2"}) {
      SCOPED_TRACE(std::string(name) + " after " + std::to_string(turn) + " taps");
      const Rect die = piece->FindChild(name)->transform().WorldBounds();
      EXPECT_TRUE(inside(die, panel)) << "die at " << die.x << "," << die.y << " tray " << panel.x << "," << panel.y
                                      << " " << panel.w << "x" << panel.h;
      for (const Rect& g : gift) EXPECT_FALSE(die.Overlaps(g)) << "gift bar part at " << g.x << "," << g.y;
      // The sixth character of the name is its digit, so Piece1 is compared with Box1 and Piece2
      // with Box2.
      const Rect box = boxes->FindChild(std::string("Box") + name[5])->transform().WorldBounds();
      EXPECT_TRUE(inside(box, panel));
      EXPECT_NEAR(box.Center().x, die.Center().x, 0.5f) << "the die lies on its box";
      EXPECT_NEAR(box.Center().y, die.Center().y, 0.5f) << "the die lies on its box";
    }
  }
}

// The pair answers as one piece: at every turn a tap in the gap between its dice turns it and a
// drag from the gap places it, and a press just past its outline (beside the gap's ends and the
// dice's outer sides) touches nothing.
TEST_F(PairDrag, TheGapBetweenThePairsDiceTurnsAndMovesThePairAtEveryTurn) {
  using engine::GameObject;
  using engine::Vec2;
  auto& input = engine::EventSystem::Get();
  // Press and release fall in separate frames, and the pointer does not move between them, so this
  // is a tap and not a drag.
  const auto tapAt = [&](Vec2 at) {
    input.PointerDown(at);
    Ok("frames 1");
    input.PointerUp(at);
    Ok("frames 1");
  };
  // The first die lands on 2,2; the second where the turn puts it.
  const Rows placed[4] = {{"00000", "00000", "00120", "00000", "00000"},
                          {"00000", "00000", "00100", "00200", "00000"},
                          {"00000", "00000", "02100", "00000", "00000"},
                          {"00000", "00200", "00100", "00000", "00000"}};
  for (int turns = 0; turns < 4; ++turns) {
    SCOPED_TRACE(std::to_string(turns) + " turns");
    Board({"00000", "00000", "00000", "00000", "00000"});
    Ok("fixture tray pair 1 2");
    // A tap that missed the gap would leave the pair at the wrong turn for everything below, so
    // the test stops here if one does.
    for (int i = 0; i < turns; ++i) ASSERT_EQ(Run("tap gap")["turned"], true) << "tap " << i + 1;
    const int rotation = (360 - 90 * turns) % 360;
    ASSERT_EQ(State()["tray"]["rotation"], rotation);

    // 8 reference pixels past each side of the pair's outline, in the pair's own (turned) frame.
    GameObject* pair = GameObject::Find("Two Piece");
    ASSERT_NE(pair, nullptr);
    // The outline is measured in the pair's own frame and carried to the world by its matrix. The
    // same four local points therefore lie just outside the four sides at every turn.
    const engine::Rect outline = pair->transform().rect();
    const engine::Affine toWorld = pair->transform().localToWorld();
    const Vec2 middle = outline.Center();
    for (Vec2 local : {Vec2{middle.x, outline.y + outline.h + 8}, Vec2{middle.x, outline.y - 8},
                       Vec2{outline.x - 8, middle.y}, Vec2{outline.x + outline.w + 8, middle.y}}) {
      tapAt(toWorld.Apply(local));
      // A tap that reached the pair would take another 90 off, for example from 270 to 180, so an
      // unchanged rotation shows that it missed.
      EXPECT_EQ(State()["tray"]["rotation"], rotation) << "a tap at " << local.x << "," << local.y << " of the pair";
    }

    // Held by the gap, the pair still drops with its first die on the named cell, which is why one
    // target serves all four turns.
    EXPECT_EQ(Run("drag gap 2,2")["placed"], true);
    EXPECT_EQ(BoardRows(), placed[turns]);
  }
}

// A single die stands alone in the middle of the tray, on its box and without the turn arrow it
// could not use; a pair brings the arrow back beside it.
TEST_F(PairDrag, ASingleDieSitsInTheMiddleOfTheTrayWithoutTheTurnArrow) {
  using engine::GameObject;
  GameObject* tray = GameObject::Find("Tray");
  ASSERT_NE(tray, nullptr);
  const engine::Vec2 middle = tray->FindChild("Back")->transform().WorldBounds().Center();
  for (int round = 0; round < 2; ++round) {
    Ok("fixture tray single 3");
    Ok("frames 1");
    const engine::Rect die = GeneratePieces::Instance()->currentPiece->transform().WorldBounds();
    EXPECT_NEAR(die.Center().x, middle.x, 0.5f);
    EXPECT_NEAR(die.Center().y, middle.y, 0.5f);
    EXPECT_NEAR(tray->Child("Box")->transform().WorldBounds().Center().x, die.Center().x, 0.5f) << "on its box";
    EXPECT_FALSE(tray->Child("Arrow")->activeInHierarchy());
    EXPECT_EQ(Run("press Arrows.OnTurn")["ok"], false) << "no arrow to press";
    Ok("fixture tray pair 1 2");
    Ok("frames 1");
    EXPECT_TRUE(tray->Child("Arrow")->activeInHierarchy());
    EXPECT_EQ(Run("press Arrows.OnTurn")["ok"], true);
  }
}
