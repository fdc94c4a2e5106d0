// Where the window reopens: the kept size and position where they still suit the displays.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/backend/Engine.h"
#include "engine/backend/WindowPlacement.h"
#include "engine/platform/Prefs.h"

using namespace engine;

namespace {

// A 1920 × 1080 display with a 1080 × 1920 one standing to its right.
const std::vector<WindowRect> kDisplays = {{0, 0, 1920, 1080}, {1920, 0, 1080, 1920}};

// One kept rectangle and the place expected from it. An empty x and y in the expected place mean
// that the window opens centred.
struct FitCase {
  // Also becomes part of the test's name, so it must be unique and hold only letters, digits or
  // underscores.
  std::string name;
  std::optional<WindowRect> kept;
  WindowPlace expected;
};

// GoogleTest finds this through the argument's namespace, so it must stay beside FitCase; failures
// then show the case's name instead of its bytes.
void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class Fit : public ::testing::TestWithParam<FitCase> {};

TEST_P(Fit, KeepsWhatStillSuitsTheDisplays) {
  const FitCase& c = GetParam();
  const WindowPlace place = WindowPlacement::Fit(c.kept, 540, 960, kDisplays);
  EXPECT_EQ(place.width, c.expected.width);
  EXPECT_EQ(place.height, c.expected.height);
  EXPECT_EQ(place.x, c.expected.x);
  EXPECT_EQ(place.y, c.expected.y);
}

// At (-470, 1000) a 540-wide window still shows 70 × 80 on the first display and keeps its place,
// while (-500, 1040) shows only 40 × 40 and is centred. The height of 4000 shrinks to 1920, the
// tallest display, although the window lies on the one 1080 high.
INSTANTIATE_TEST_SUITE_P(
    Displays, Fit,
    ::testing::Values(
        FitCase{"NothingKeptOpensCentredAtItsSize", std::nullopt, {540, 960, std::nullopt, std::nullopt}},
        FitCase{"OnTheFirstDisplay", WindowRect{100, 50, 600, 900}, {600, 900, 100, 50}},
        FitCase{"OnTheSecondDisplay", WindowRect{2000, 300, 700, 1244}, {700, 1244, 2000, 300}},
        FitCase{"MostlyOffButGrabbable", WindowRect{-470, 1000, 540, 960}, {540, 960, -470, 1000}},
        FitCase{"OffEveryDisplayOpensCentredAtItsKeptSize", WindowRect{5000, 200, 600, 900},
                {600, 900, std::nullopt, std::nullopt}},
        FitCase{"AboveEveryDisplay", WindowRect{100, -2000, 600, 900}, {600, 900, std::nullopt, std::nullopt}},
        FitCase{"WhereOnlyACornerShows", WindowRect{-500, 1040, 540, 960}, {540, 960, std::nullopt, std::nullopt}},
        FitCase{"TallerThanEveryDisplayShrinks", WindowRect{0, 0, 1200, 4000}, {1200, 1920, 0, 0}},
        FitCase{"TooSmallToUseGrows", WindowRect{10, 10, 20, 30}, {WindowPlacement::MIN_WIDTH, WindowPlacement::MIN_HEIGHT, 10, 10}},
        FitCase{"KeptWithoutASizeOpensAtItsOwnSize", WindowRect{200, 100, 0, 0}, {540, 960, 200, 100}}),
    [](const auto& info) { return info.param.name; });

class KeptPlacement : public ::testing::Test {
 protected:
  // The first check needs preferences with nothing kept, so the reset comes before the test as
  // well as after it.
  void SetUp() override { Engine::ResetAll(); }
  void TearDown() override { Engine::ResetAll(); }
};

TEST_F(KeptPlacement, ComesBackFromThePreferencesAndItsSizeOnlyAtTheSameScale) {
  EXPECT_FALSE(WindowPlacement::Restore(1, 540, 960, kDisplays).x) << "nothing kept yet";
  WindowPlacement::Keep({300, 40, 630, 1120}, 1);
  const WindowPlace same = WindowPlacement::Restore(1, 540, 960, kDisplays);
  EXPECT_EQ(same.x, 300);
  EXPECT_EQ(same.y, 40);
  EXPECT_EQ(same.width, 630);
  EXPECT_EQ(same.height, 1120);
  // The 630 × 1120 kept at scale 1 gives way to the size passed in. (300, 40) still lies on the
  // first display, so the position survives.
  const WindowPlace changed = WindowPlacement::Restore(2, 1080, 1920, kDisplays);
  EXPECT_EQ(changed.x, 300) << "the place is kept";
  EXPECT_EQ(changed.width, 1080) << "a new window scale opens at its own size";
  EXPECT_EQ(changed.height, 1920);
}

}  // namespace
