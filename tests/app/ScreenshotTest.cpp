// Each screen and popup as the player sees it, compared with a reviewed picture of it: a layout
// or drawing fault shows as pixels that differ. The pictures are small (a quarter of the
// reference size) so that they stand for the layout, not for anti-aliasing. To make them again
// after a deliberate change, run with PIPMERGE_WRITE_SCREENS=1 and look at each one.
#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/render/Pixels.h"
#include "persistence/DataGameSave.h"
#include "support/GameHarness.h"

using persistence::DataGameSave;

namespace {
const std::filesystem::path kScreens = std::filesystem::path(PIPMERGE_SOURCE_DIR) / "tests/app/screens";

struct Screen {
  const char* name;
  std::vector<const char*> lines;  // from the screen before
};

// The share of pixels that differ clearly between two pictures of the same size; 1 when the
// sizes differ or a picture is missing.
double DifferingShare(const std::filesystem::path& a, const std::filesystem::path& b) {
  SDL_Surface* x = engine::Pixels::ToArgb(IMG_Load(a.c_str()));
  SDL_Surface* y = engine::Pixels::ToArgb(IMG_Load(b.c_str()));
  double share = 1;
  if (x && y && x->w == y->w && x->h == y->h) {
    long differing = 0;
    for (int j = 0; j < x->h; ++j)
      for (int i = 0; i < x->w; ++i) {
        engine::Color p = engine::Pixels::Get(x, i, j), q = engine::Pixels::Get(y, i, j);
        if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 0.25f) ++differing;
      }
    share = static_cast<double>(differing) / (x->w * x->h);
  }
  if (x) SDL_FreeSurface(x);
  if (y) SDL_FreeSurface(y);
  return share;
}
}  // namespace

class Screenshots : public GameHarness {
 protected:
  void BeforeStart() override { Settings::Current().windowScale = 0.25f; }
  void TearDown() override {
    std::filesystem::remove(shot_);
    GameHarness::TearDown();
  }
  // Takes the screen as it is now and compares it with its reviewed picture (or, asked to,
  // writes the picture anew).
  void Look(const std::string& name) {
    SCOPED_TRACE(name);
    const auto reference = kScreens / (name + ".png");
    Ok("screenshot " + (write_ ? reference : shot_).string());
    if (write_) return;
    // Up to half a percent: a glyph's edge or a pulse a frame apart, never a moved panel.
    EXPECT_LT(DifferingShare(reference, shot_), 0.005) << "compare " << shot_ << " with " << reference;
  }

 private:
  const bool write_ = std::getenv("PIPMERGE_WRITE_SCREENS") != nullptr;
  const std::filesystem::path shot_ =
      std::filesystem::temp_directory_path() / ("pipmerge-shot-" + std::to_string(::getpid()) + ".png");
};

TEST_F(Screenshots, EveryScreenLooksAsReviewed) {
  const std::vector<Screen> screens = {
      {"loading", {"frames 30"}},
      {"home", {"wait 10"}},
      {"tutorial-1", {"scene Play", "wait 1.2"}},
      {"tutorial-2", {"drag tray 2,2", "wait 2.2"}},
      {"tutorial-3", {"drag tray 3,1", "wait 3.6"}},
      {"tutorial-4", {"tap tray", "wait 1.2"}},
      {"tutorial-done", {"drag tray 2,3", "wait 2.5"}},
      {"play", {"press Tutorials.OnDoneTutorial", "wait 1"}},
      {"merge-mid-slide",
       {"fixture board 0 0 0 0 0 0 0 0 0 0 0 0 0 1 1 0 0 1 0 0 0 0 0 0 0", "fixture tray single 1", "drag tray 2,2",
        "frames 8"}},
      // Every die level side by side, no three alike touching: the palette as the player sees it.
      {"all-levels",
       {"wait 2", "fixture board 1 2 3 4 5 6 7 1 2 3 4 5 6 7 1 2 3 4 5 6 7 0 0 0 0", "fixture tray single 1",
        "wait 1"}},
      {"pause", {"wait 2", "press PlayScene.OnPause", "wait 1"}},
      {"game-over-new-best",
       {"press PopupSettingPlay.OnClose", "wait 1", "fixture board 1 2 3 4 5 2 3 4 5 6 3 4 5 6 1 4 5 6 1 2 5 6 1 2 0",
        "fixture tray single 3", "drag tray 4,4", "wait 4"}},
  };
  for (const Screen& screen : screens) {
    for (const char* line : screen.lines) Ok(line);
    Look(screen.name);
  }
}

// The gift the gift bar offers once merges have filled it, over the play screen.
TEST_F(Screenshots, TheGiftPopupLooksAsReviewed) {
  WaitForCashFeatures();
  DataGameSave::data->isTutorialDone = true;
  Ok("scene Play");
  Ok("wait 1.5");
  MergeUntilAPopupOpens();
  ASSERT_EQ(State()["popups"], nlohmann::json::array({"PopupGiftReward"}));
  Ok("wait 1");
  Look("gift");
}

// The golden merge's celebration half-way: rays, glow and gold stars over the golden die, the
// board shaken off its place, the block not yet cleared.
TEST_F(Screenshots, TheGoldenMergeCelebrates) {
  DataGameSave::CheckInit();
  DataGameSave::data->isTutorialDone = true;
  for (const char* line : {"scene Play", "wait 1", "fixture board 0 0 0 0 0 0 1 2 3 0 4 7 0 7 4 0 3 2 1 0 0 0 0 0 0",
                           "fixture tray single 7", "drag tray 2,2", "frames 30"})
    Ok(line);
  Look("golden-merge");
}
