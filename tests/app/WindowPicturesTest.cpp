// The window draws on SDL's accelerated renderer, screenshots in software: both must show the
// same picture. Real screens (Home, Play mid-game with a turned pair, a popup over the board)
// are drawn both ways at the window's size and compared pixel by pixel within a small
// tolerance. SDL's offscreen video driver gives an OpenGL renderer without a display where
// Mesa is installed.
#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/WindowBackend.h"
#include "engine/render/Pixels.h"
#include "support/FrameCapture.h"
#include "support/GameHarness.h"

namespace {

struct Screen {
  const char* name;
  std::vector<const char*> lines;  // from the screen before
};

// The share of pixels whose colours differ clearly.
double DifferingShare(SDL_Surface* a, SDL_Surface* b) {
  long differing = 0;
  for (int y = 0; y < a->h; ++y)
    for (int x = 0; x < a->w; ++x) {
      engine::Color p = engine::Pixels::Get(a, x, y), q = engine::Pixels::Get(b, x, y);
      if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 0.25f) ++differing;
    }
  return static_cast<double>(differing) / (a->w * a->h);
}

class WindowPictures : public GameHarness {
 protected:
  void SetUp() override {
    GameHarness::SetUp();
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ASSERT_TRUE(window.Open(540, 960, "pictures")) << SDL_GetError();
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(window.sdlRenderer(), &info);
    if (info.flags & SDL_RENDERER_SOFTWARE) GTEST_SKIP() << "no accelerated renderer on this machine";
    window.PumpEvents();
  }
  void TearDown() override {
    window.Close();
    GameHarness::TearDown();
  }
  engine::WindowBackend window;
};

TEST_F(WindowPictures, TheAcceleratedWindowShowsWhatTheSoftwareScreenshotShows) {
  const std::vector<Screen> screens = {
      {"home", {"wait 10"}},
      {"tutorial turned pair", {"scene Play", "wait 1.2", "drag tray 2,2", "wait 2.2", "drag tray 3,1", "wait 3.6",
                                "tap tray", "wait 1.2"}},
      {"play mid-game", {"drag tray 2,3", "wait 2.5", "press Tutorials.OnDoneTutorial", "wait 1"}},
      {"pause", {"press PlayScene.OnPause", "wait 1"}},
  };
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> accelerated{engine::Pixels::NewSurface(540, 960),
                                                                    SDL_FreeSurface};
  ASSERT_TRUE(accelerated);
  for (const Screen& screen : screens) {
    SCOPED_TRACE(screen.name);
    for (const char* line : screen.lines) Ok(line);
    ASSERT_TRUE(window.renderer().ReadBack(accelerated.get()));
    FrameCapture software;
    ASSERT_TRUE(software.rendered());
    ASSERT_EQ(software.surface()->w, 540);
    const double share = DifferingShare(accelerated.get(), software.surface());
    // Sampling differs at the edges of stretched pictures; a missing or misplaced one is far more.
    EXPECT_LT(share, 0.005) << screen.name;
    EXPECT_GT(engine::Pixels::Get(accelerated.get(), 270, 480).a, 0.99f) << "an opaque picture";
  }
}

}  // namespace
