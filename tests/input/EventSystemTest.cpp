/*
 * Checks how queued presses, moves and releases become click and drag calls on components, which
 * object a raycast picks, and what the pointer state reads from frame to frame. Tests place boxes,
 * attach Listener components, queue input on the event system and run a frame, since queued input
 * takes effect only then. Listeners write to one shared log, so a test compares the whole sequence
 * of calls, even across several objects, with the expected one. The fixture empties that log
 * before each test; a test that plays several gestures either clears it in between or counts on
 * the earlier entries.
 */
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "TestScene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/SortingGroup.h"

using namespace engine;
using namespace input_test;

namespace {

// Shared by the listeners of a test, so it shows the order of calls between objects and stays
// readable after a listener is destroyed.
std::vector<std::string> heard;

// Records the pointer steps it listens to as "id.Step@x,y".
struct Listener : Component {
  std::string id;
  // Copies of the events, for checks on fields the log text leaves out, such as delta and
  // pointerPress. They go away with the component, unlike the log.
  std::vector<PointerEvent> seen;
  std::function<void(Listener&)> onDrag;  // extra action run inside OnDrag
  // The mask decides which steps arrive: a listener made with kPointerDrag alone gets no click,
  // although it overrides OnPointerClick.
  Listener(std::string i, unsigned mask) : id(std::move(i)) { ListenPointer(mask); }
  void Note(const char* step, PointerEvent& e) {
    heard.push_back(fmt::format("{}.{}@{},{}", id, step, e.position.x, e.position.y));
    seen.push_back(e);
  }
  void OnPointerClick(PointerEvent& e) override { Note("Click", e); }
  void OnBeginDrag(PointerEvent& e) override { Note("BeginDrag", e); }
  void OnDrag(PointerEvent& e) override {
    Note("Drag", e);
    // Runs after Note, so the action already finds the current step in the log and may destroy its
    // own object.
    if (onDrag) onDrag(*this);
  }
  void OnEndDrag(PointerEvent& e) override { Note("EndDrag", e); }
};

constexpr unsigned kBoth = kPointerClick | kPointerDrag;

class Pointer : public EngineTest {
 protected:
  // The log is a global and outlives a test, so entries left by the previous one must go.
  void SetUp() override {
    EngineTest::SetUp();
    heard.clear();
  }
  // Still read after Engine::ResetAll in one test, so the instance has to outlast a reset.
  EventSystem& es = EventSystem::Get();

  // One frame per pointer call, as a backend delivers them.
  void Down(Vec2 p) { es.PointerDown(p), Frame(); }
  void MoveTo(Vec2 p) { es.PointerMove(p), Frame(); }
  void Up(Vec2 p) { es.PointerUp(p), Frame(); }
  void Tap(Vec2 p) { Down(p), Up(p); }
  // Presses at the first point, moves through the rest and releases at the last. The release
  // repeats the last move's position, so it adds no further drag step. The path must hold at least
  // one point.
  void DragPath(const std::vector<Vec2>& path) {
    Down(path.front());
    for (size_t i = 1; i < path.size(); ++i) MoveTo(path[i]);
    Up(path.back());
  }
};

using Log = std::vector<std::string>;

}  // namespace

// ---- click or drag ----

struct ThresholdCase {
  const char* name;
  Vec2 wiggle;  // a move away from the press point and back before the release
  // Whether the wiggle counts as a drag; otherwise the gesture must end as a click.
  bool drags;
};

class ClickOrDrag : public Pointer, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(ClickOrDrag, OnlyMovementBeyondTheThresholdMakesADrag) {
  MakeBox("piece", {0, 0}, {200, 200})->AddComponent<Listener>("p", kBoth);
  // The path returns to the press point, so the distance at release is zero in every case and only
  // the wiggle in the middle can start a drag.
  DragPath({{0, 0}, GetParam().wiggle, {0, 0}});
  if (GetParam().drags)
    EXPECT_EQ(heard, (Log{"p.BeginDrag@" + fmt::format("{},{}", GetParam().wiggle.x, GetParam().wiggle.y),
                        fmt::format("p.Drag@{},{}", GetParam().wiggle.x, GetParam().wiggle.y), "p.Drag@0,0",
                        "p.EndDrag@0,0"}))
        << "a drag suppresses the click even when it ends where it began";
  else
    EXPECT_EQ(heard, (Log{"p.Click@0,0"}));
}

// The limit is 10 in a straight line and must be exceeded: (6, -6) is about 8.5 away and (0, 10)
// exactly 10, so both still click, while (8, 8) is about 11.3 away and drags although neither axis
// reaches 10.
INSTANTIATE_TEST_SUITE_P(Threshold, ClickOrDrag,
                         ::testing::Values(ThresholdCase{"still", {0, 0}, false},
                                           ThresholdCase{"jitter", {6, -6}, false},
                                           ThresholdCase{"exactlyAtThreshold", {0, 10}, false},
                                           ThresholdCase{"justBeyond", {-10.5f, 0}, true},
                                           ThresholdCase{"diagonal", {8, 8}, true},
                                           ThresholdCase{"far", {300, 0}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Pointer, DragRunsBeginThenOneDragPerMoveThenEndWithFilledEvents) {
  auto* l = MakeBox("piece", {0, 0}, {200, 200})->AddComponent<Listener>("p", kPointerDrag);
  Down({10, 10});
  MoveTo({15, 10});  // within the threshold: nothing yet
  EXPECT_TRUE(heard.empty());
  // Two moves in one frame are not merged: each gives its own drag step, and the first also begins
  // the drag.
  es.PointerMove({40, 10});
  es.PointerMove({60, 30});
  Frame();
  Up({80, 30});  // the release point is the drag's last position
  EXPECT_EQ(heard, (Log{"p.BeginDrag@40,10", "p.Drag@40,10", "p.Drag@60,30", "p.Drag@80,30", "p.EndDrag@80,30"}));
  ASSERT_EQ(l->seen.size(), 5u);
  for (auto& e : l->seen) {
    EXPECT_EQ(e.pressPosition, (Vec2{10, 10}));
    EXPECT_EQ(e.pointerDrag, l->gameObject());
    EXPECT_EQ(e.pointerPress, l->gameObject()) << "no click handler: the pressed object";
    EXPECT_TRUE(e.dragging);
  }
  // Deltas run from the previous pointer position, not from the press: the move to (15, 10) raised
  // nothing but still counts, so 40 - 15 gives 25. The end has no delta because the drag step
  // before it already covered the move to (80, 30).
  EXPECT_EQ(l->seen[1].delta, (Vec2{25, 0}));
  EXPECT_EQ(l->seen[2].delta, (Vec2{20, 20}));
  EXPECT_EQ(l->seen[4].delta, (Vec2{0, 0}));
}

TEST_F(Pointer, ThresholdIsMeasuredFromThePressPointNotPerMove) {
  MakeBox("piece", {0, 0}, {400, 400})->AddComponent<Listener>("p", kBoth);
  // Each move is only 4 long, yet the third lies 12 from the press and passes the limit of 10.
  DragPath({{0, 0}, {4, 0}, {8, 0}, {12, 0}});
  EXPECT_EQ(heard, (Log{"p.BeginDrag@12,0", "p.Drag@12,0", "p.EndDrag@12,0"}));
}

TEST_F(Pointer, ClickNeedsTheReleaseOverTheSameClickHandler) {
  MakeBox("a", {-200, 0}, {200, 200})->AddComponent<Listener>("a", kPointerClick);
  MakeBox("b", {200, 0}, {200, 200})->AddComponent<Listener>("b", kPointerClick);
  DragPath({{-200, 0}, {200, 0}});  // nobody drags, so no drag starts; release over b
  DragPath({{-200, 0}, {700, 0}});  // release over nothing
  EXPECT_TRUE(heard.empty());
  // Leaving a and coming back keeps the click, however far the pointer went, because no drag
  // handler took the gesture. The event carries the release point, not the press point.
  DragPath({{-200, 0}, {200, 0}, {-180, 20}});  // back over a
  EXPECT_EQ(heard, (Log{"a.Click@-180,20"}));
}

// ---- where events go ----

TEST_F(Pointer, EventsBubbleToTheNearestObjectThatTakesThem) {
  auto* outer = MakeObject("outer", {0, 0}, {600, 600});
  auto* drag = outer->AddComponent<Listener>("outer", kBoth);
  auto* middle = MakeObject("middle", {0, 0}, {400, 400}, outer);
  middle->AddComponent<Listener>("middle", kPointerClick);
  auto* off = middle->AddComponent<Listener>("middleOff", kPointerDrag);
  off->SetEnabled(false);
  MakeBox("inner", {0, 0}, {200, 200}, middle);  // the raycast target, with no handler

  Tap({0, 0});
  EXPECT_EQ(heard, (Log{"middle.Click@0,0"}));
  heard.clear();
  // The drag passes over middle, whose drag listener is disabled, and reaches outer. Middle is
  // still recorded as the pressed object, but hears no click because the gesture became a drag.
  DragPath({{0, 0}, {50, 0}});
  EXPECT_EQ(heard, (Log{"outer.BeginDrag@50,0", "outer.Drag@50,0", "outer.EndDrag@50,0"}))
      << "a disabled component does not take events";
  EXPECT_EQ(drag->seen[0].pointerPress, middle);
  EXPECT_EQ(drag->seen[0].pointerDrag, outer);
}

TEST_F(Pointer, EveryTakingComponentOfTheHandlerObjectHearsTheEvent) {
  auto* o = MakeBox("piece", {0, 0}, {200, 200});
  o->AddComponent<Listener>("first", kPointerClick);
  o->AddComponent<Listener>("dragOnly", kPointerDrag);
  o->AddComponent<Listener>("second", kPointerClick);
  Tap({0, 0});
  EXPECT_EQ(heard, (Log{"first.Click@0,0", "second.Click@0,0"}));
}

// The bottom box listens; a second box drawn over it changes what a tap reaches.
struct CoverCase {
  const char* name;
  // Runs before the frame that precedes the taps, so the change has been through a whole frame
  // when the pointer arrives.
  std::function<void(GameObject* cover)> arrange;
  bool bottomClicked;
};

class Cover : public Pointer, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(Cover, TopmostRaycastTargetTakesThePress) {
  auto* bottomRoot = GameObject::Create("bottomLayer");
  bottomRoot->AddComponent<Canvas>()->sortingOrder = 1;
  MakeBox("bottom", {0, 0}, {300, 300}, bottomRoot)->AddComponent<Listener>("bottom", kPointerClick);
  auto* topRoot = GameObject::Create("topLayer");
  topRoot->AddComponent<Canvas>()->sortingOrder = 2;  // created later and sorted above
  auto* cover = MakeBox("cover", {0, 0}, {100, 100}, topRoot);
  GetParam().arrange(cover);
  Frame();

  Tap({0, 0});
  EXPECT_EQ(heard, GetParam().bottomClicked ? Log{"bottom.Click@0,0"} : Log{});
  // The cover reaches 50 from the centre and the bottom box 150, so x = 120 hits only the bottom.
  // This shows the bottom can be clicked in each case, and that a missing first click is due to
  // the cover.
  Tap({120, 0});
  EXPECT_EQ(heard.size(), GetParam().bottomClicked ? 2u : 1u) << "beside the cover the bottom is hit";
}

INSTANTIATE_TEST_SUITE_P(
    Raycast, Cover,
    ::testing::Values(
        CoverCase{"blocksWithoutAHandler", [](GameObject*) {}, false},
        CoverCase{"transparentStillBlocks", [](GameObject* c) { c->GetComponent<Box>()->color.a = 0; }, false},
        CoverCase{"notARaycastTarget", [](GameObject* c) { c->GetComponent<Box>()->raycastTarget = false; }, true},
        CoverCase{"graphicDisabled", [](GameObject* c) { c->GetComponent<Box>()->SetEnabled(false); }, true},
        CoverCase{"objectInactive", [](GameObject* c) { c->SetActive(false); }, true},
        CoverCase{"layerInactive", [](GameObject* c) { c->parent()->SetActive(false); }, true},
        CoverCase{"layerSortedBelow",
                  [](GameObject* c) { c->parent()->GetComponent<Canvas>()->sortingOrder = 0; }, true},
        CoverCase{"groupLetsThrough",
                  [](GameObject* c) { c->parent()->AddComponent<CanvasGroup>()->blocksRaycasts = false; }, true},
        CoverCase{"disabledGroupHasNoSay",
                  [](GameObject* c) {
                    auto* g = c->parent()->AddComponent<CanvasGroup>();
                    g->blocksRaycasts = false;
                    g->SetEnabled(false);
                  },
                  false},
        CoverCase{"scaledToNothing", [](GameObject* c) { c->transform().localScale = {0, 0}; }, true},
        CoverCase{"destroyPending", [](GameObject* c) { GameObject::Destroy(c); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Pointer, RaycastFollowsDrawOrderInsideALayerAndRotation) {
  auto* root = MakeObject("root", {0, 0}, {1000, 1000});
  auto* first = MakeBox("first", {0, 0}, {200, 200}, root);
  auto* second = MakeBox("second", {0, 0}, {200, 200}, root);
  auto* child = MakeBox("child", {150, 0}, {100, 20}, first);
  EXPECT_EQ(es.Raycast({0, 0}), second) << "later siblings draw on top";
  // Moves first together with its child to the end of the draw order, so both now draw over
  // second.
  first->SetAsLastSibling();
  EXPECT_EQ(es.Raycast({0, 0}), first);
  EXPECT_EQ(es.Raycast({190, 0}), child) << "children draw over their parent";
  child->transform().localRotation = 90;  // now 20 wide and 100 high around (150, 0)
  // Before the turn the child spanned x from 100 to 200; now it spans 140 to 160, which leaves 190
  // outside.
  EXPECT_EQ(es.Raycast({190, 0}), nullptr);
  EXPECT_EQ(es.Raycast({150, 45}), child);
  EXPECT_EQ(es.Raycast({800, 0}), nullptr) << "an object without a graphic is no target";
}

TEST_F(Pointer, RaycastFollowsASortingGroupsLayersAndSkipsWhatIsNotDrawn) {
  auto* group = MakeObject("group", {0, 0}, {1000, 1000});
  group->AddComponent<SortingGroup>();
  auto* high = MakeBox("high", {0, 0}, {200, 200}, group);
  high->AddComponent<DrawLayer>()->layer = 2;
  auto* low = MakeBox("low", {0, 0}, {200, 200}, group);  // a later sibling, on a lower layer
  low->AddComponent<DrawLayer>()->layer = 1;
  auto* inherits = MakeBox("inherits", {150, 0}, {100, 100}, high);  // on its parent's layer
  auto* onTop = MakeBox("onTop", {150, 0}, {100, 100}, low);
  EXPECT_EQ(es.Raycast({0, 0}), high) << "the higher layer draws on top";
  EXPECT_EQ(es.Raycast({180, 0}), inherits) << "a child draws on its parent's layer";
  high->SetActive(false);
  EXPECT_EQ(es.Raycast({0, 0}), low) << "an inactive subtree is not drawn";
  EXPECT_EQ(es.Raycast({180, 0}), onTop);
  group->GetComponent<SortingGroup>()->SetEnabled(false);
  high->SetActive(true);
  // Layers count only inside an enabled sorting group. High is active again and has the larger
  // layer, but low comes later in the tree and wins.
  EXPECT_EQ(es.Raycast({0, 0}), low) << "without the group, tree order";
  EXPECT_EQ(es.Raycast({180, 0}), onTop);
  auto order = Canvas::DrawOrder();
  // Inherits is covered by onTop here, yet it is found: the search takes the topmost object that
  // matches, not the topmost object if it matches. The draw order runs from bottom to top, so its
  // last entry is the answer when everything matches.
  EXPECT_EQ(Canvas::TopmostWhere([](const GameObject* o) { return o->name() == "inherits"; }), inherits);
  EXPECT_EQ(Canvas::TopmostWhere([](const GameObject*) { return true; }), order.back());
  EXPECT_EQ(Canvas::TopmostWhere([](const GameObject*) { return false; }), nullptr);
}

// ---- objects that go away, handlers that fail ----

TEST_F(Pointer, DragHandlerDestroyedMidDragHearsNothingMoreAndNothingBreaks) {
  auto* piece = MakeBox("piece", {0, 0}, {200, 200});
  auto* l = piece->AddComponent<Listener>("p", kBoth);
  l->onDrag = [](Listener& self) { GameObject::Destroy(self.gameObject()); };
  auto handle = piece->handle();
  Down({0, 0});
  es.PointerMove({50, 0});
  // The object still exists at this point, but an object waiting to be destroyed gets no more
  // steps, not even the end of its own drag.
  es.PointerMove({60, 0});  // same frame: destruction is pending
  Frame();
  EXPECT_FALSE(handle);
  MoveTo({70, 0});
  Up({70, 0});
  EXPECT_EQ(heard, (Log{"p.BeginDrag@50,0", "p.Drag@50,0"}));
  EXPECT_FALSE(es.IsPointerDown());
}

TEST_F(Pointer, PressedTargetDestroyedBeforeReleaseGivesNoClick) {
  auto* piece = MakeBox("piece", {0, 0}, {200, 200});
  piece->AddComponent<Listener>("p", kPointerClick);
  Down({0, 0});
  GameObject::Destroy(piece);
  Frame();
  Up({0, 0});
  EXPECT_TRUE(heard.empty());
}

TEST_F(Pointer, ThrowingHandlerDoesNotStopTheRestOfTheInput) {
  // Throws a standard exception from one step and a plain int from the next, so catching
  // std::exception alone would not be enough.
  struct Throws : Component {
    Throws() { ListenPointer(kPointerDrag); }
    void OnBeginDrag(PointerEvent&) override { throw std::runtime_error("begin"); }
    void OnDrag(PointerEvent&) override { throw 7; }
  };
  auto* piece = MakeBox("piece", {0, 0}, {200, 200});
  piece->AddComponent<Throws>();
  piece->AddComponent<Listener>("after", kPointerDrag);
  // The whole gesture is queued for a single frame, so a handler that throws at the beginning
  // could also cost the later steps of that frame.
  es.PointerDown({0, 0});
  es.PointerMove({50, 0});
  es.PointerUp({50, 0});
  EXPECT_NO_THROW(Frame());
  EXPECT_EQ(heard, (Log{"after.BeginDrag@50,0", "after.Drag@50,0", "after.EndDrag@50,0"}));
}

TEST_F(Pointer, PressWithoutReleaseEndsTheOldGestureFirst) {
  MakeBox("piece", {0, 0}, {200, 200})->AddComponent<Listener>("p", kBoth);
  Down({0, 0});
  MoveTo({50, 0});
  // The second press first ends the running drag at its last position, (50, 0), and then starts a
  // fresh gesture that can click.
  Down({-50, 0});  // the release went missing
  Up({-50, 0});
  EXPECT_EQ(heard, (Log{"p.BeginDrag@50,0", "p.Drag@50,0", "p.EndDrag@50,0", "p.Click@-50,0"}));
}

// ---- pointer state ----

TEST_F(Pointer, FirstTouchReadingLastsOneFrame) {
  EXPECT_FALSE(es.IsPointerDown());
  es.PointerDown({30, 40});
  EXPECT_FALSE(es.PressedThisFrame()) << "queued input waits for the input step";
  Frame();
  EXPECT_TRUE(es.PressedThisFrame());
  EXPECT_EQ(es.PressedPosition(), (Vec2{30, 40}));
  EXPECT_TRUE(es.IsPointerDown());
  MoveTo({35, 40});
  EXPECT_FALSE(es.PressedThisFrame());
  EXPECT_TRUE(es.MovedThisFrame());
  EXPECT_EQ(es.PointerPosition(), (Vec2{35, 40}));
  Frame();
  EXPECT_FALSE(es.MovedThisFrame()) << "a still pointer raises nothing";
  // Four calls in one frame: the press position comes from the first press, (-5, 0), while the
  // down state follows the last call, the press at (7, 7).
  es.PointerUp({35, 40});
  es.PointerDown({-5, 0});
  es.PointerUp({-5, 0});
  es.PointerDown({7, 7});
  Frame();
  EXPECT_TRUE(es.ReleasedThisFrame());
  EXPECT_TRUE(es.PressedThisFrame());
  EXPECT_EQ(es.PressedPosition(), (Vec2{-5, 0})) << "the frame's first press";
  EXPECT_TRUE(es.IsPointerDown());
  Engine::ResetAll();
  EXPECT_FALSE(es.IsPointerDown());
  EXPECT_EQ(es.PointerPosition(), (Vec2{0, 0}));
}

TEST_F(Pointer, InputQueuedByAHandlerWaitsForTheNextFrame) {
  auto* piece = MakeBox("piece", {0, 0}, {200, 200});
  auto* l = piece->AddComponent<Listener>("p", kBoth);
  l->onDrag = [this](Listener&) {
    // The guard lets the handler queue one move only: the log holds two entries at the first drag
    // and three at the second. The new move must not be handled in the frame that queued it, or a
    // handler that always queues input could keep that frame from ending.
    if (heard.size() < 3) es.PointerMove({90, 0});
  };
  es.PointerDown({0, 0});
  es.PointerMove({50, 0});
  Frame();
  EXPECT_EQ(heard, (Log{"p.BeginDrag@50,0", "p.Drag@50,0"}));
  Frame();
  EXPECT_EQ(heard.back(), "p.Drag@90,0");
}
