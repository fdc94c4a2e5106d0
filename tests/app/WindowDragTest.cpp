// A drag with the mouse (and with a touch screen's mouse events) in a real window whose shape is not the game's 9:16: the game is
// letterboxed, so SDL's window coordinates go through the screen-to-game conversion before they
// reach the pointer path. Runs on SDL's offscreen video driver, which needs no display.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/backend/Engine.h"
#include "engine/backend/WindowBackend.h"
#include "engine/core/GameObject.h"
#include "puzzle/DragHandler.h"
#include "puzzle/GameBoard.h"
#include "puzzle/GeneratePieces.h"
#include "puzzle/PlayHarness.h"
#include "puzzle/Tile.h"
#include "puzzle/TwoPiece.h"

using puzzle::DragHandler;
using puzzle::GameBoard;
using puzzle::GeneratePieces;
using puzzle::TwoPiece;

namespace {

struct WindowShape {
  std::string name;
  int width, height;
  bool touch;  // SDL's mouse events made from a touch screen: the held die floats above the finger
};

void PrintTo(const WindowShape& c, std::ostream* os) { *os << c.name; }

class LetterboxedWindow : public PlayHarness, public ::testing::WithParamInterface<WindowShape> {
 protected:
  void SetUp() override {
    PlayHarness::SetUp();
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ASSERT_TRUE(window.Open(GetParam().width, GetParam().height, "drag test")) << SDL_GetError();
    window.PumpEvents();  // whatever the driver raised on opening
  }
  void TearDown() override {
    window.Close();
    PlayHarness::TearDown();
  }

  // Where a point of the 1080 × 1920 game (origin at its centre, y up) is in the window: the
  // game keeps its shape at the largest size that fits, centred, with bars on the other sides.
  SDL_Point InWindow(engine::Vec2 game) const {
    const float w = static_cast<float>(GetParam().width), h = static_cast<float>(GetParam().height);
    const float scale = std::min(w / 1080.f, h / 1920.f);
    return {static_cast<int>(std::lround(w / 2 + game.x * scale)), static_cast<int>(std::lround(h / 2 - game.y * scale))};
  }
  // A point in the middle of a bar beside (or below) the game, level with `at`; none when the
  // window has the game's shape.
  std::optional<SDL_Point> InTheBar(SDL_Point at) const {
    const int w = GetParam().width, h = GetParam().height;
    const float scale = std::min(w / 1080.f, h / 1920.f);
    const int barWidth = (w - static_cast<int>(std::lround(1080 * scale))) / 2;
    const int barHeight = (h - static_cast<int>(std::lround(1920 * scale))) / 2;
    if (barWidth > 4) return SDL_Point{barWidth / 2, at.y};
    if (barHeight > 4) return SDL_Point{at.x, h - barHeight / 2};
    return std::nullopt;
  }

  static void Mouse(Uint32 type, SDL_Point at) {
    SDL_Event e{};
    e.type = type;
    const Uint32 which = GetParam().touch ? SDL_TOUCH_MOUSEID : 0;
    if (type == SDL_MOUSEMOTION) {
      e.motion.which = which;
      e.motion.x = at.x;
      e.motion.y = at.y;
      e.motion.state = SDL_BUTTON_LMASK;
    } else {
      e.button.which = which;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = at.x;
      e.button.y = at.y;
    }
    SDL_PushEvent(&e);
  }
  void Frame() {
    window.PumpEvents();
    engine::Engine::Frame(1 / 60.f);
  }

  // Presses at `from`, moves the mouse to `to` in twelve steps and lets go, a frame for each.
  void DragWithTheMouse(SDL_Point from, SDL_Point to) {
    Mouse(SDL_MOUSEBUTTONDOWN, from);
    Frame();
    for (int i = 1; i <= 12; ++i) {
      Mouse(SDL_MOUSEMOTION, {from.x + (to.x - from.x) * i / 12, from.y + (to.y - from.y) * i / 12});
      Frame();
    }
    Mouse(SDL_MOUSEBUTTONUP, to);
    Frame();
    for (int i = 0; i < 60; ++i) Frame();
  }

  engine::WindowBackend window;
};

TEST_P(LetterboxedWindow, TheMouseDropsTheTrayDieOnTheCellUnderIt) {
  Board({"00000", "00000", "00000", "00000", "00000"});
  Ok("fixture tray single 1");
  engine::GameObject* die = GeneratePieces::Instance()->currentPiece.get();
  ASSERT_NE(die, nullptr);
  // A finger is held below the cell by the height the lifted die floats above it; a mouse
  // pointer keeps the die's centre under it.
  const engine::Vec2 lift = GetParam().touch ? die->GetComponent<DragHandler>()->FloatOffset() : engine::Vec2{0, 0};
  const SDL_Point press = InWindow(die->transform().position());
  const SDL_Point release = InWindow(GameBoard::Instance()->GetTileAt(1, 4)->transform().position() - lift);

  if (auto bar = InTheBar(press)) {
    DragWithTheMouse(*bar, release);
    EXPECT_EQ(BoardRows(), (std::vector<std::string>{"00000", "00000", "00000", "00000", "00000"}))
        << "a press in the bar is outside the game";
    EXPECT_EQ(State()["tray"]["values"], nlohmann::json::array({1}));
  }
  DragWithTheMouse(press, release);
  EXPECT_EQ(BoardRows(), (std::vector<std::string>{"00000", "00001", "00000", "00000", "00000"}));
}

// The driver's `where` tells a browser test where a finger goes for a drag (the page is
// played by touch events at those points): followed with touch, the die lands on that cell.
TEST_P(LetterboxedWindow, TheDriversWhereLeadsAFingerToTheCell) {
  if (!GetParam().touch) GTEST_SKIP() << "`where` answers a finger's path";
  Board({"00000", "00000", "00000", "00000", "00000"});
  Ok("fixture tray single 1");
  const nlohmann::json path = Run("where tray 3,2");
  ASSERT_EQ(path["ok"], true) << path.dump();
  auto point = [](const nlohmann::json& p) {
    return SDL_Point{static_cast<int>(std::lround(p["x"].get<double>())), static_cast<int>(std::lround(p["y"].get<double>()))};
  };
  DragWithTheMouse(point(path["press"]), point(path["lift"]));
  EXPECT_EQ(BoardRows(), (std::vector<std::string>{"00000", "00000", "00000", "00100", "00000"}));
}

// A click whose press and release come in the same instant (a trackpad's tap, xdotool's
// click) is a tap all the same: the pair turns.
TEST_P(LetterboxedWindow, AnInstantClickOnThePairTurnsIt) {
  Board({"00000", "00000", "00000", "00000", "00000"});
  Ok("fixture tray pair 1 2");
  engine::GameObject* pair = GeneratePieces::Instance()->currentPiece.get();
  ASSERT_NE(pair, nullptr);
  const SDL_Point at = InWindow(pair->GetComponent<TwoPiece>()->piece1->transform().position());
  Mouse(SDL_MOUSEBUTTONDOWN, at);
  Mouse(SDL_MOUSEBUTTONUP, at);
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_NE(State()["tray"]["rotation"], 0) << "the tap was lost";
}

// The turn arrow beside the pair turns it at a click, as a click on the pair does.
TEST_P(LetterboxedWindow, AClickOnTheTurnArrowTurnsThePair) {
  Board({"00000", "00000", "00000", "00000", "00000"});
  Ok("fixture tray pair 1 2");
  Ok("frames 1");
  engine::GameObject* arrow = engine::GameObject::Find("Tray")->Child("Arrow");
  ASSERT_TRUE(arrow && arrow->activeInHierarchy());
  const SDL_Point at = InWindow(arrow->transform().position());
  for (int rotation : {270, 180}) {
    Mouse(SDL_MOUSEBUTTONDOWN, at);
    Frame();
    Mouse(SDL_MOUSEBUTTONUP, at);
    for (int i = 0; i < 30; ++i) Frame();
    ASSERT_EQ(State()["tray"]["rotation"], rotation) << "the click on the arrow was lost";
  }
}

// The gap between a pair's dice is part of the pair: a click there turns it, upright too, and a
// drag from there carries it, its first die landing on the cell it was brought over.
TEST_P(LetterboxedWindow, AClickInThePairsGapTurnsItAndADragFromThereCarriesIt) {
  Board({"00000", "00000", "00000", "00000", "00000"});
  Ok("fixture tray pair 1 2");
  engine::GameObject* pair = GeneratePieces::Instance()->currentPiece.get();
  ASSERT_NE(pair, nullptr);
  for (int rotation : {270, 180}) {
    const SDL_Point gap = InWindow(pair->transform().position());
    Mouse(SDL_MOUSEBUTTONDOWN, gap);
    Frame();
    Mouse(SDL_MOUSEBUTTONUP, gap);
    for (int i = 0; i < 30; ++i) Frame();
    ASSERT_EQ(State()["tray"]["rotation"], rotation) << "the click in the gap was lost";
  }
  // Turned halfway the first die lies right of the gap: bring it over 1,3.
  const engine::Vec2 firstToGap =
      pair->transform().position() - pair->GetComponent<TwoPiece>()->piece1->transform().position();
  const engine::Vec2 lift = GetParam().touch ? pair->GetComponent<DragHandler>()->FloatOffset() : engine::Vec2{0, 0};
  DragWithTheMouse(InWindow(pair->transform().position()),
                   InWindow(GameBoard::Instance()->GetTileAt(1, 3)->transform().position() + firstToGap - lift));
  EXPECT_EQ(BoardRows(), (std::vector<std::string>{"00000", "00210", "00000", "00000", "00000"}));
}

INSTANTIATE_TEST_SUITE_P(Shapes, LetterboxedWindow,
                         ::testing::Values(WindowShape{"SquareWithBarsAtTheSides", 800, 800, false},
                                           WindowShape{"TallWithBarsAboveAndBelow", 450, 1000, false},
                                           WindowShape{"ThePortraitShape", 540, 960, false},
                                           WindowShape{"SquareByTouch", 800, 800, true},
                                           WindowShape{"TallByTouch", 450, 1000, true}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
