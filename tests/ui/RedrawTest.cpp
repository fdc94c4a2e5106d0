// A window is drawn only when its picture changes. Each kind of change must reach the window (a
// missed one leaves a stale picture on the screen), and a frame that changes nothing must not
// be drawn again (the idle window's cost). A window that keeps its frame is drawn over only
// where the picture changed, and must then show exactly the whole new frame.
#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Tween.h"
#include "engine/render/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "support/KeptSurface.h"

using namespace engine;
using namespace uitest;

namespace {

// A window stand-in: SDL's software renderer over a surface, attached as a window renderer is.
class Redraw : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    Screen::width = 216;
    Screen::height = 384;
    shown = NewSurface(216, 384);
    sdl = SDL_CreateSoftwareRenderer(shown.get());
    ASSERT_NE(sdl, nullptr) << SDL_GetError();
    renderer.Attach(sdl);
    panel = Box("panel", nullptr, {0, 0}, {600, 600}, red);
    auto* labelObject = GameObject::Create("label", panel->gameObject());
    labelObject->transform().Place({0.5f, 0.5f}, {0, 0}, {500, 200});
    label = labelObject->AddComponent<Text>();
    label->text = "12";
    label->fontSize = 80;
    ASSERT_TRUE(renderer.Present()) << "the first frame is drawn";
  }
  void TearDown() override {
    renderer.Attach(nullptr);
    if (sdl) SDL_DestroyRenderer(sdl);
    RenderFixture::TearDown();
  }

 public:  // for the cases' change functions
  using RenderFixture::blue;
  using RenderFixture::green;
  using RenderFixture::red;
  using RenderFixture::renderer;
  using RenderFixture::white;
  SurfacePtr shown{nullptr, SDL_FreeSurface};
  SDL_Renderer* sdl = nullptr;
  Image* panel = nullptr;
  Text* label = nullptr;
};

class RedrawInAreas : public Redraw {
 protected:
  void SetUp() override {
    Redraw::SetUp();
    kept.sdl = sdl;
    renderer.Attach(sdl, &kept);
    ASSERT_TRUE(renderer.Present()) << "the first frame is drawn whole";
  }
  KeptSurface kept;
};

struct Change {
  std::string name;
  std::function<void(Redraw&)> make;
};
void PrintTo(const Change& c, std::ostream* os) { *os << c.name; }

class RedrawChanges : public Redraw, public ::testing::WithParamInterface<Change> {};

TEST_P(RedrawChanges, ReachTheWindowOnce) {
  EXPECT_FALSE(renderer.Present()) << "nothing changed yet";
  GetParam().make(*this);
  Engine::Frame(1 / 60.f);
  EXPECT_TRUE(renderer.Present()) << "the change was not drawn";
  EXPECT_FALSE(renderer.Present()) << "the changed frame was drawn again unchanged";
}

// Every kind of change a frame can bring.
std::vector<Change> Changes() {
  return {
      Change{"colour", [](Redraw& t) { t.panel->color = t.green; }},
      Change{"tint", [](Redraw& t) { t.panel->tint = Color{0.5f, 0.5f, 0.5f, 1}; }},
      Change{"fade", [](Redraw& t) { t.panel->color.a = 0.5f; }},
      Change{"sprite", [](Redraw& t) { t.panel->sprite = Sprite::Ellipse(32, 32, Color::White()); }},
      Change{"fill", [](Redraw& t) {
               t.panel->type = ImageType::Filled;
               t.panel->fillAmount = 0.5f;
             }},
      Change{"text", [](Redraw& t) { t.label->text = "13"; }},
      Change{"text colour", [](Redraw& t) { t.label->color = t.blue; }},
      Change{"graphic disabled", [](Redraw& t) { t.label->SetEnabled(false); }},
      Change{"object hidden", [](Redraw& t) { t.label->gameObject()->SetActive(false); }},
      Change{"object destroyed", [](Redraw& t) { GameObject::Destroy(t.label->gameObject()); }},
      Change{"object added", [](Redraw& t) { Box("new", nullptr, {300, 300}, {100, 100}, t.white); }},
      Change{"moved", [](Redraw& t) { t.panel->transform().anchoredPosition.x += 1; }},
      Change{"resized", [](Redraw& t) { t.panel->transform().SetSize({610, 600}); }},
      Change{"turned", [](Redraw& t) { t.panel->transform().localRotation = 2; }},
      Change{"scaled", [](Redraw& t) { t.panel->transform().localScale = {1.1f, 1.1f}; }},
      Change{"parent moved", [](Redraw& t) { t.panel->transform().anchoredPosition.y -= 3; }},
      Change{"group faded", [](Redraw& t) { t.panel->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f; }},
      Change{"draw order", [](Redraw& t) {
               Box("over", nullptr, {0, 0}, {100, 100}, t.white);
               t.panel->gameObject()->SetActive(false);
             }},
      Change{"tween step", [](Redraw& t) { Tweens::MoveLocal(t.panel->gameObject(), {200, 0}, 1); Engine::Frame(1 / 60.f); }},
      Change{"background", [](Redraw& t) { t.renderer.backgroundColor = t.white; }},
      Change{"letterbox", [](Redraw& t) { t.renderer.letterboxColor = t.white; }},
      Change{"invalidated", [](Redraw& t) { t.renderer.Invalidate(); }}};
}

INSTANTIATE_TEST_SUITE_P(Kinds, RedrawChanges, ::testing::ValuesIn(Changes()));

class RedrawChangesInAreas : public RedrawInAreas, public ::testing::WithParamInterface<Change> {};

TEST_P(RedrawChangesInAreas, GiveTheWholeNewFrame) {
  GetParam().make(*this);
  Engine::Frame(1 / 60.f);
  EXPECT_TRUE(renderer.Present()) << "the change was not drawn";
  EXPECT_FALSE(renderer.Present()) << "the changed frame was drawn again unchanged";
  SurfacePtr whole = Render();
  EXPECT_EQ(DifferingPixels(shown.get(), whole.get()), 0) << "the window differs from the frame drawn whole";
}

INSTANTIATE_TEST_SUITE_P(Kinds, RedrawChangesInAreas, ::testing::ValuesIn(Changes()));

// A small change is drawn only around what changed: the rest of the window is left as it was.
TEST_F(RedrawInAreas, DrawsOnlyAroundWhatChanged) {
  // A mark far from the label, which a frame drawn whole would paint over.
  Pixels::Set(shown.get(), 4, 4, Color::Rgb(255, 0, 255));
  label->text = "13";
  ASSERT_TRUE(renderer.Present());
  EXPECT_EQ(renderer.partlyDrawnFrames(), 1);
  ASSERT_FALSE(kept.shownAreas.empty());
  // The label's box on the output (500 × 200 reference pixels at its centre), with the margin
  // a draw's edges may blend into.
  const float scale = 216.f / 1080;
  const PixelRect box{static_cast<int>(108 - 250 * scale) - 3, static_cast<int>(192 - 100 * scale) - 3,
                      static_cast<int>(500 * scale) + 6, static_cast<int>(200 * scale) + 6};
  for (const PixelRect& area : kept.shownAreas) EXPECT_EQ(area.Intersection(box), area) << "drawn outside the label";
  SurfacePtr whole = Render();
  EXPECT_EQ(DifferingPixels(shown.get(), whole.get()), 1) << "only the mark differs from the new frame";
  EXPECT_TRUE(ColorNear(Pixels::Get(shown.get(), 4, 4), Color::Rgb(255, 0, 255))) << "the mark was drawn over";
}

// What a skipped frame leaves on the screen is the picture of the frame: after changes come
// and go, the window shows the last one.
TEST_F(Redraw, TheWindowShowsTheLatestPictureAfterSkippedFrames) {
  auto at = [&](Vec2 p) { return At(shown, p); };
  EXPECT_TRUE(ColorNear(at({-250, 250}), red));
  panel->color = green;
  EXPECT_TRUE(renderer.Present());
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(renderer.Present());
  EXPECT_TRUE(ColorNear(at({-250, 250}), green));
  panel->gameObject()->SetActive(false);
  EXPECT_TRUE(renderer.Present());
  EXPECT_TRUE(ColorNear(at({-250, 250}), blue)) << "the background where the panel was";
  EXPECT_EQ(renderer.presentedFrames(), 3);
}

// A scene load replaces the whole picture, even one that draws the same kinds of things.
TEST_F(Redraw, ASceneLoadIsDrawn) {
  SceneManager::Register("Other", [] { Box("other", nullptr, {0, 0}, {600, 600}, Color::Rgb(255, 0, 0)); });
  SceneManager::LoadScene("Other");
  Engine::Frame(1 / 60.f);
  EXPECT_TRUE(renderer.Present()) << "the label is gone";
  EXPECT_FALSE(renderer.Present());
}

}  // namespace
