// The window draws on SDL's accelerated renderer, screenshots in software: both must show the
// same picture. Real screens (Home, Play mid-game with a turned pair, a popup over the board)
// are drawn both ways at the window's size and compared pixel by pixel within a small
// tolerance. SDL's offscreen video driver gives an OpenGL renderer without a display where
// Mesa is installed. In a real X window drawn on the CPU, frames are drawn and shown only where
// they changed: what the X server shows after many such frames, and after resizes, is compared
// the same way.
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
#include "support/XvfbServer.h"

// Last: X's headers define words (None, Status, Bool) that others use as names.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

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

using SurfacePtr = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;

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
  SurfacePtr accelerated{engine::Pixels::NewSurface(540, 960), SDL_FreeSurface};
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

// A real X window on an X server of the test's own, where Mesa draws OpenGL on the CPU.
class KeptWindowPictures : public GameHarness {
 protected:
  void SetUp() override {
    if (!XvfbServer::Installed()) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
    xvfb_ = std::make_unique<XvfbServer>(800, 1000);
    ASSERT_FALSE(xvfb_->Display().empty()) << "Xvfb did not start";
    setenv("DISPLAY", xvfb_->Display().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    GameHarness::SetUp();
    ASSERT_TRUE(window.Open(540, 960, "kept pictures")) << SDL_GetError();
    if (!window.drawsChangedAreas()) GTEST_SKIP() << "the window's OpenGL is not drawn on the CPU here";
    window.PumpEvents();
  }
  void TearDown() override {
    window.Close();
    GameHarness::TearDown();
    unsetenv("SDL_VIDEODRIVER");
    xvfb_.reset();
  }

  // What the X server shows in the window, at its size.
  SurfacePtr Shown() {
    int width = 0, height = 0;
    SDL_GetWindowSize(window.sdlWindow(), &width, &height);
    SurfacePtr shown{engine::Pixels::NewSurface(width, height), SDL_FreeSurface};
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (!shown || !SDL_GetWindowWMInfo(window.sdlWindow(), &wm)) return shown;
    XSync(wm.info.x11.display, False);
    XImage* image = XGetImage(wm.info.x11.display, wm.info.x11.window, 0, 0, width, height, AllPlanes, ZPixmap);
    if (!image) return {nullptr, SDL_FreeSurface};
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const unsigned long p = XGetPixel(image, x, y);
        engine::Pixels::Set(shown.get(), x, y, engine::Color::Rgb((p >> 16) & 255, (p >> 8) & 255, p & 255));
      }
    XDestroyImage(image);
    return shown;
  }

  // The window made `width` × `height` at the screen's corner, as a player's drag would, and
  // the game's frames run on.
  void Resize(int width, int height) {
    SDL_SetWindowPosition(window.sdlWindow(), 0, 0);
    SDL_SetWindowSize(window.sdlWindow(), width, height);
    for (int i = 0; i < 50 && (engine::Screen::width != width || engine::Screen::height != height); ++i)
      window.PumpEvents(0.02);
  }

  std::unique_ptr<XvfbServer> xvfb_;
  engine::WindowBackend window;
};

TEST_F(KeptWindowPictures, TheWindowDrawnInPartsShowsTheWholeFrame) {
  const std::vector<Screen> moments = {
      {"home", {"wait 10"}},
      {"tutorial pair turning", {"scene Play", "wait 1.2", "drag tray 2,2", "wait 2.2", "drag tray 3,1", "wait 3.6",
                                 "tap tray", "frames 6"}},
      {"tutorial popup", {"wait 1.2", "drag tray 2,3", "wait 2.5"}},
      {"pause fading in", {"press Tutorials.OnDoneTutorial", "wait 1", "press PlayScene.OnPause", "frames 5"}},
      {"pause closed", {"key back", "wait 1"}},
      {"merge sliding",
       {"fixture board 1 1 0 2 2 0 0 3 3 0 0 0 0 0 0 4 4 0 0 0 0 0 0 0 0", "fixture tray single 1", "wait 0.5",
        "drag tray 0,2", "frames 8"}},
      {"chain done, a gift offered", {"wait 3"}},
      {"made square", {"wait 1"}},
      {"made narrow", {"wait 1"}},
  };
  for (const Screen& moment : moments) {
    SCOPED_TRACE(moment.name);
    // A resize makes the window's buffers anew: drawing over the old ones must not lose the
    // picture or stop the game.
    if (std::string(moment.name) == "made square") Resize(700, 700);
    if (std::string(moment.name) == "made narrow") Resize(400, 900);
    for (const char* line : moment.lines) Ok(line);
    SurfacePtr shown = Shown();
    ASSERT_TRUE(shown);
    FrameCapture software;
    ASSERT_TRUE(software.rendered());
    EXPECT_LT(DifferingShare(shown.get(), software.surface()), 0.005) << moment.name;
  }
  EXPECT_GT(window.renderer().partlyDrawnFrames(), window.renderer().presentedFrames() / 2)
      << "most frames were drawn in parts";
  EXPECT_GT(window.renderer().layeredFrames(), 0) << "the pause's fade copied the board from its layer";
}

}  // namespace
