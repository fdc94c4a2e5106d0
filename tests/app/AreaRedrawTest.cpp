// A window that keeps its frame is drawn, each frame, only where the picture changed (and where
// much changed over draws that did not, those are copied from a layer kept of them). Played
// through real moments of the game (the guided first game with its drags, slides, merges and
// hand, a chain of merges, the pause popup fading in and out, a scene change), every frame the
// window shows must be exactly the frame drawn whole.
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/backend/Engine.h"
#include "engine/core/Screen.h"
#include "engine/render/Pixels.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "support/FrameCapture.h"
#include "support/GameHarness.h"
#include "support/KeptSurface.h"
#include "support/TutorialMoves.h"

namespace {

using SurfacePtr = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;

class AreaRedraw : public GameHarness {
 protected:
  void SetUp() override {
    GameHarness::SetUp();
    engine::Screen::width = 270;
    engine::Screen::height = 480;
    ASSERT_TRUE(shown);
    sdl = SDL_CreateSoftwareRenderer(shown.get());
    ASSERT_NE(sdl, nullptr) << SDL_GetError();
    kept.sdl = sdl;
    window.Attach(sdl, &kept);
    engine::Engine::SetRenderHook([this] { Check(); });
  }
  void TearDown() override {
    engine::Engine::SetRenderHook(nullptr);
    window.Attach(nullptr);
    SDL_DestroyRenderer(sdl);
    GameHarness::TearDown();
  }

  // After each presented frame: the window against the frame drawn whole.
  void Check() {
    if (!window.Present()) return;
    FrameCapture whole;
    ASSERT_TRUE(whole.rendered());
    const int differing = DifferingPixels(shown.get(), whole.surface());
    if (differing > 0) wrongFrames.push_back(std::to_string(engine::Time::frameCount) + ": " +
                                             std::to_string(differing) + " pixels");
  }

  SurfacePtr shown{engine::Pixels::NewSurface(270, 480), SDL_FreeSurface};
  SDL_Renderer* sdl = nullptr;
  KeptSurface kept;
  engine::Renderer window{engine::Canvas::DrawAll};
  std::vector<std::string> wrongFrames;
};

TEST_F(AreaRedraw, EveryFrameShowsTheWholeFrame) {
  for (const TutorialMove& move : kTutorialMoves) {
    Ok(move.line);
    Ok(move.settle);
  }
  for (const char* line :
       {"press Tutorials.OnDoneTutorial", "wait 1", "press PlayScene.OnPause", "wait 1", "key back", "wait 1", "fixture board 1 1 0 2 2 0 0 3 3 0 0 0 0 0 0 4 4 0 0 0 0 0 0 0 0",
        "fixture tray single 1", "wait 0.5", "drag tray 0,2", "wait 3", "scene Home", "wait 2"})
    Ok(line);
  EXPECT_TRUE(wrongFrames.empty()) << wrongFrames.size() << " frames differ, the first " << wrongFrames.front();
  // Most frames changed only in part: the test saw the partial path, not whole frames.
  EXPECT_GT(window.partlyDrawnFrames(), window.presentedFrames() / 2);
  EXPECT_GT(window.presentedFrames(), 300);
  // The pause popup's shade fading over the still board copied the board from a kept layer.
  EXPECT_GT(window.layeredFrames(), 5);
}

}  // namespace
