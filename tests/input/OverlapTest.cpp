#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "TestScene.h"
#include "engine/ui/Collider2D.h"

using namespace engine;
using namespace input_test;

namespace {

// Separate from the log of the same name in other test files, since the unnamed namespace keeps it
// local. SetUp empties it because it outlives a test.
std::vector<std::string> heard;

// Records overlap steps as "id.Enter(other object)" / "id.Exit(other object)".
struct Sensor : Component {
  std::string id;
  // Runs after the enter is logged and lets a test change the scene while enters are still being
  // raised.
  std::function<void(Collider2D* other)> onEnter;
  explicit Sensor(std::string i) : id(std::move(i)) {}
  void OnTriggerEnter2D(Collider2D* other) override {
    heard.push_back(id + ".Enter(" + other->gameObject()->name() + ")");
    if (onEnter) onEnter(other);
  }
  void OnTriggerExit2D(Collider2D* other) override {
    heard.push_back(id + ".Exit(" + other->gameObject()->name() + ")");
  }
};

using Log = std::vector<std::string>;

class Overlap : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    heard.clear();
  }
  // An object with a shape over its whole rect and a sensor named after it.
  static GameObject* Shape(const std::string& name, Vec2 centre, Vec2 size = {100, 100}) {
    auto* o = MakeObject(name, centre, size);
    o->AddComponent<Collider2D>();
    o->AddComponent<Sensor>(name);
    return o;
  }
  static Log Take() { return std::exchange(heard, {}); }
  // A cell with a shape and a sensor named "cell" on a board at the centre, and beside the board
  // an empty hand of the same frame to hold shapes: the hand.
  static GameObject* CellAndHand() {
    auto* board = MakeObject("board", {0, 0}, {600, 600});
    auto* cell = MakeObject("cell", {0, 0}, {100, 100}, board);
    cell->AddComponent<Collider2D>();
    cell->AddComponent<Sensor>("cell");
    return MakeObject("hand", {0, 0}, {600, 600});
  }
};

}  // namespace

TEST_F(Overlap, BeginAndEndRaiseOnceOnBothObjects) {
  auto* cell = Shape("cell", {0, 0});
  auto* die = Shape("die", {300, 0});
  Frame();
  EXPECT_TRUE(Take().empty());

  // The cell ends at x = 50 and the die now starts at 90 - 50 = 40, so they overlap by 10.
  die->transform().anchoredPosition = {90, 0};
  Frame();
  EXPECT_EQ(Take(), (Log{"cell.Enter(die)", "die.Enter(cell)"}));
  die->transform().anchoredPosition = {50, 20};
  Frame();
  Frame();
  EXPECT_TRUE(Take().empty()) << "staying over the cell raises nothing more";

  die->transform().anchoredPosition = {100, 0};  // edges touching is not overlapping
  Frame();
  EXPECT_EQ(Take(), (Log{"cell.Exit(die)", "die.Exit(cell)"}));
  Frame();
  EXPECT_TRUE(Take().empty());
  (void)cell;
}

// The cells span x from -110 to -10 and from 10 to 110, and the small die jumps from one to the
// other between two frames. Both changes fall into the same step, and the exit must come first
// even though a new overlap is found there too.
TEST_F(Overlap, ExitsComeBeforeEntersWhenAShapeCrossesOver) {
  Shape("left", {-60, 0});
  Shape("right", {60, 0});  // left and right do not touch each other
  auto* die = Shape("die", {-60, 200}, {20, 20});
  die->GetComponent<Sensor>()->SetEnabled(false);  // hear the cells only
  die->transform().anchoredPosition = {-60, 0};
  Frame();
  EXPECT_EQ(Take(), (Log{"left.Enter(die)"}));
  die->transform().anchoredPosition = {60, 0};
  Frame();
  EXPECT_EQ(Take(), (Log{"left.Exit(die)", "right.Enter(die)"}));
}

// A die over a cell goes away in some way; the cell must hear the exit once.
struct LeaveCase {
  const char* name;
  std::function<void(GameObject* die)> leave;
  Log exits;          // the die hears it only while its object lives on
  bool returns;       // whether undoing it overlaps again
  // Null where the object or shape is destroyed, so it may be called only when returns is true.
  std::function<void(GameObject* die)> undo;
};

class Leave : public Overlap, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(Leave, SurvivorHearsOneExit) {
  // Gives the parent cases something to deactivate or destroy that takes the die along and leaves
  // the cell alone.
  auto* holder = MakeObject("holder", {0, 0}, {1080, 1920});
  Shape("cell", {0, 0});
  auto* die = Shape("die", {20, 0});
  die->SetParent(holder, true);
  Frame();
  ASSERT_EQ(Take(), (Log{"cell.Enter(die)", "die.Enter(cell)"}));

  GetParam().leave(die);
  Frame();
  // The second frame would show an exit raised twice for the same pair.
  Frame();
  EXPECT_EQ(Take(), GetParam().exits);

  if (!GetParam().returns) return;
  GetParam().undo(die);
  Frame();
  EXPECT_EQ(Take(), (Log{"cell.Enter(die)", "die.Enter(cell)"}));
}

// The die hears its own exit only in the two cases that remove just its shape; once its object is
// inactive or destroyed, the cell alone reports. Log order matters here: disabling the shape
// reports the die first, destroying it reports the cell first.
INSTANTIATE_TEST_SUITE_P(
    Overlaps, Leave,
    ::testing::Values(
        LeaveCase{"shapeDisabled", [](GameObject* d) { d->GetComponent<Collider2D>()->SetEnabled(false); },
                  Log{"die.Exit(cell)", "cell.Exit(die)"}, true, [](GameObject* d) { d->GetComponent<Collider2D>()->SetEnabled(true); }},
        LeaveCase{"objectDeactivated", [](GameObject* d) { d->SetActive(false); }, Log{"cell.Exit(die)"}, true,
                  [](GameObject* d) { d->SetActive(true); }},
        LeaveCase{"parentDeactivated", [](GameObject* d) { d->parent()->SetActive(false); }, Log{"cell.Exit(die)"}, true,
                  [](GameObject* d) { d->parent()->SetActive(true); }},
        LeaveCase{"objectDestroyed", [](GameObject* d) { GameObject::Destroy(d); }, Log{"cell.Exit(die)"}, false, nullptr},
        LeaveCase{"parentDestroyed", [](GameObject* d) { GameObject::Destroy(d->parent()); }, Log{"cell.Exit(die)"}, false,
                  nullptr},
        LeaveCase{"shapeDestroyed", [](GameObject* d) { GameObject::Destroy(d->GetComponent<Collider2D>()); },
                  Log{"cell.Exit(die)", "die.Exit(cell)"}, false, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Overlap, ShapeDestroyedAfterTheOverlapStepLeavesAtTheEndOfTheFrame) {
  struct DestroysInUpdate : Component {
    bool armed = false;
    void Update() override {
      if (armed) GameObject::Destroy(gameObject());
    }
  };
  Shape("cell", {0, 0});
  auto* die = Shape("die", {20, 0});
  auto* killer = die->AddComponent<DestroysInUpdate>();
  Frame();
  Take();
  // Armed only after a frame has established the pair, so there is an overlap to end. The exit
  // must arrive within the very next Frame, and the one after it must stay silent.
  killer->armed = true;
  Frame();
  EXPECT_EQ(Take(), (Log{"cell.Exit(die)"}));
  Frame();
  EXPECT_TRUE(Take().empty());
}

TEST_F(Overlap, ShapesPairOnlyAcrossObjectsAndWithATrigger) {
  auto* twin = Shape("twin", {0, 0});
  twin->AddComponent<Collider2D>();
  Frame();
  EXPECT_TRUE(Take().empty()) << "two shapes of one object";

  auto* solidA = Shape("solidA", {500, 0});
  auto* solidB = Shape("solidB", {520, 0});
  solidA->GetComponent<Collider2D>()->isTrigger = false;
  solidB->GetComponent<Collider2D>()->isTrigger = false;
  Frame();
  EXPECT_TRUE(Take().empty()) << "two solid shapes";
  // Neither shape moves; the flag alone turns an overlap that was ignored into a reported one. One
  // trigger in the pair is enough, and the solid side hears the enter as well.
  solidB->GetComponent<Collider2D>()->isTrigger = true;
  Frame();
  EXPECT_EQ(Take(), (Log{"solidA.Enter(solidB)", "solidB.Enter(solidA)"}));
}

TEST_F(Overlap, BoxSizeAndOffsetPlaceTheShapeInsideTheRect) {
  Shape("cell", {0, 0});
  auto* die = Shape("die", {200, 0});
  auto* box = die->GetComponent<Collider2D>();
  box->offset = {-100, 0};  // centre now at x = 100: edge to edge with the cell
  Frame();
  EXPECT_TRUE(Take().empty());
  box->size = Vec2{20, 20};
  // The centre is at 200 - 145 = 55 and the shape is 20 wide, so it starts at 45, 5 units inside
  // the cell's edge at 50.
  box->offset = {-145, 0};
  Frame();
  EXPECT_EQ(Take(), (Log{"cell.Enter(die)", "die.Enter(cell)"}));
  // The shape now spans y from 60 to 80, clear of the cell's top at 50. With the rect's full
  // height of 100 it would start at 20 and still overlap, so this exit also shows that the size is
  // used.
  box->offset = {-145, 70};
  Frame();
  EXPECT_EQ(Take(), (Log{"cell.Exit(die)", "die.Exit(cell)"}));
  // The offset turns with the object: a quarter turn takes (-145, 0) below it, (0, 145) left.
  die->transform().localRotation = 90;
  box->offset = {-145, 0};
  Frame();
  // Empty because the pair had already ended and the turned offset puts the centre at 200,-145,
  // still away from the cell.
  EXPECT_EQ(Take(), (Log{}));
  box->offset = {0, 145};
  Frame();
  EXPECT_EQ(Take(), (Log{"cell.Enter(die)", "die.Enter(cell)"}));
  // Mirrored: (145, 0) lands left of the centre, on the cell; (-145, 0) right, away from it.
  die->transform().localRotation = 0;
  die->transform().localScale = {-1, 1};
  box->offset = {145, 0};
  Frame();
  // Empty for the opposite reason: mirroring puts the centre at 200 - 145 = 55 again, so the
  // overlap goes on and nothing changes. The next offset moves it to 345 and ends the pair.
  EXPECT_EQ(Take(), (Log{}));
  box->offset = {-145, 0};
  Frame();
  EXPECT_EQ(Take(), (Log{"cell.Exit(die)", "die.Exit(cell)"}));
}

// Shapes under parents keep their boxes from frame to frame while nothing they are made of
// moves; each of these moves the die's box onto the cell's, and must be seen.
struct MoveCase {
  const char* name;
  std::function<void(GameObject* hand, GameObject* die)> move;
};

class MovedUnderAParent : public Overlap, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(MovedUnderAParent, TheNewBoxMeetsTheCell) {
  GameObject* hand = CellAndHand();
  auto* die = MakeObject("die", {250, 0}, {100, 100}, hand);
  die->AddComponent<Collider2D>();
  Frame();
  Frame();
  EXPECT_TRUE(Take().empty());
  GetParam().move(hand, die);
  Frame();
  EXPECT_EQ(Take(), (Log{"cell.Enter(die)"}));
}

INSTANTIATE_TEST_SUITE_P(
    Overlap, MovedUnderAParent,
    ::testing::Values(
        MoveCase{"parentMoved", [](GameObject* hand, GameObject*) { hand->transform().anchoredPosition = {-200, 0}; }},
        MoveCase{"parentScaled", [](GameObject* hand, GameObject*) { hand->transform().localScale = {0.1f, 1}; }},
        MoveCase{"parentPivotMoved", [](GameObject* hand, GameObject*) { hand->transform().pivot = {0.9f, 0.5f}; }},
        MoveCase{"moved", [](GameObject*, GameObject* die) { die->transform().anchoredPosition = {90, 0}; }},
        MoveCase{"grew", [](GameObject*, GameObject* die) { die->transform().sizeDelta = {420, 100}; }},
        MoveCase{"pivotMoved", [](GameObject*, GameObject* die) { die->transform().pivot = {3, 0.5f}; }},
        MoveCase{"anchored", [](GameObject*, GameObject* die) { die->transform().anchorMin = {0.1f, 0.5f}; }},
        MoveCase{"boxSized", [](GameObject*, GameObject* die) { die->GetComponent<Collider2D>()->size = Vec2{420, 10}; }},
        MoveCase{"boxOffset", [](GameObject*, GameObject* die) { die->GetComponent<Collider2D>()->offset = {-200, 0}; }},
        MoveCase{"reparented", [](GameObject*, GameObject* die) {
                   die->SetParent(MakeObject("other", {-250, 0}, {600, 600}));
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

// A freed slot is taken by the next shape to come. Here a shape without a parent holds it between
// two alike shapes under the same parent: the last one must get its own box, not the one the
// slot held last.
TEST_F(Overlap, AShapeInTheSlotOfAnAlikeOneGoneGetsItsOwnBox) {
  GameObject* hand = CellAndHand();
  auto alike = [hand](const char* name) {
    auto* die = MakeObject(name, {250, 0}, {100, 100}, hand);
    die->AddComponent<Collider2D>();
    return die;
  };
  GameObject* first = alike("first");
  Frame();
  Frame();
  GameObject::Destroy(first);
  Frame();
  GameObject* loose = Shape("loose", {0, 0});  // on the cell
  Frame();
  GameObject::Destroy(loose);
  Frame();
  EXPECT_EQ(Take(), (Log{"cell.Enter(loose)", "loose.Enter(cell)", "cell.Exit(loose)"}));
  alike("second");
  Frame();
  Frame();
  EXPECT_TRUE(Take().empty()) << "the second is as far from the cell as the first";
}

TEST_F(Overlap, WhileNothingMovesANewShapeOrANewTriggerIsStillMet) {
  auto* cell = Shape("cell", {0, 0});
  auto* die = Shape("die", {50, 0});
  cell->GetComponent<Collider2D>()->isTrigger = false;
  die->GetComponent<Collider2D>()->isTrigger = false;
  Frame();
  Frame();
  EXPECT_TRUE(Take().empty()) << "two solid shapes pass through each other";
  cell->GetComponent<Collider2D>()->isTrigger = true;
  Frame();
  EXPECT_EQ(Take(), (Log{"cell.Enter(die)", "die.Enter(cell)"}));
  Frame();
  EXPECT_TRUE(Take().empty());
  Shape("late", {-50, 0});
  Frame();
  EXPECT_EQ(Take(), (Log{"cell.Enter(late)", "late.Enter(cell)"}));
  Frame();
  die->GetComponent<Collider2D>()->SetEnabled(false);
  EXPECT_EQ(Take(), (Log{"die.Exit(cell)", "cell.Exit(die)"}));
  die->GetComponent<Collider2D>()->SetEnabled(true);
  Frame();
  EXPECT_EQ(Take(), (Log{"cell.Enter(die)", "die.Enter(cell)"}));
}

// All three shapes overlap one another, which makes three pairs. Enters are raised one by one, so
// a handler can invalidate pairs still waiting; those must be dropped on both sides, or a Sensor
// would hear an exit without an enter.
TEST_F(Overlap, ShapeSwitchedOffByAnEnterHandlerNeverHalfAnnounces) {
  auto* cell = Shape("cell", {0, 0});
  Shape("a", {10, 0});
  auto* b = Shape("b", {-10, 0});
  // The first enter switches b's shape off before any of b's own enters is raised.
  auto* sensor = cell->GetComponent<Sensor>();
  sensor->onEnter = [b](Collider2D*) { b->GetComponent<Collider2D>()->SetEnabled(false); };
  Frame();
  EXPECT_EQ(Take(), (Log{"cell.Enter(a)", "a.Enter(cell)"})) << "no enter for b, so no exit for b either";
  Frame();
  EXPECT_TRUE(Take().empty());

  // Removed first, or the cell's next enter would switch b off again. Only the two pairs with b
  // are new then; the cell and a have overlapped all along and stay silent.
  sensor->onEnter = nullptr;
  b->GetComponent<Collider2D>()->SetEnabled(true);
  Frame();
  EXPECT_EQ(Take(), (Log{"cell.Enter(b)", "b.Enter(cell)", "a.Enter(b)", "b.Enter(a)"}));
}

// The second half builds the same scene again and expects fresh enters, which would be missing or
// mixed with exits if pairs from before the reset were still remembered.
TEST_F(Overlap, ResetForgetsPairsWithoutRaisingAnything) {
  Shape("cell", {0, 0});
  Shape("die", {20, 0});
  Frame();
  Take();
  Engine::ResetAll();
  EXPECT_EQ(Take(), (Log{})) << "the whole tree goes at once";
  Shape("cell", {0, 0});
  Shape("die", {20, 0});
  Frame();
  EXPECT_EQ(Take(), (Log{"cell.Enter(die)", "die.Enter(cell)"}));
}
