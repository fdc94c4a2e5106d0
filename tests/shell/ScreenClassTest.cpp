/*
 * Drives three display helpers through static calls: screen classification, hex text to colour,
 * and the frame rate label. Classify returns its answer in shared FitReso flags, so the engine is
 * reset before each row and after the last. The other helpers are checked by return value or by a
 * thrown exception.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/backend/Engine.h"
#include "shell/ColorHelper.h"
#include "shell/FitReso.h"
#include "shell/FpsDisplay.h"

using shell::ColorHelper;
using shell::FitReso;
using shell::FpsDisplay;

namespace {

struct ScreenCase {
  const char* model;
  float width, height;
  bool veryTight, aspect918, small, ipad, tablet10, tablet7;
};

TEST(ScreenClassTest, FlagsPerScreenShapeAndModel) {
  // Height over width decides the phone rows: 2160/1080 is exactly 2 and sets only the 9:18 flag,
  // while 2340/1080, about 2.17, is very tight as well. For "Tab", width over height of 0.625 is
  // the 7 inch class and 0.677 the 10 inch one. The first iPad row and the last row share one
  // size, so the model text alone separates them.
  const ScreenCase cases[] = {
      {"Pixel", 1080, 1920, false, false, false, false, false, false},
      {"Pixel", 1080, 2340, true, true, false, false, false, false},
      {"Pixel", 1080, 2160, false, true, false, false, false, false},
      {"iPad", 1536, 2048, false, false, false, true, false, false},
      {"Tab", 1200, 1920, false, false, false, false, false, true},
      {"Tab", 1300, 1920, false, false, false, false, true, false},
      {"Square", 1000, 1000, false, false, false, false, false, false},
      {"iPhone6,1", 1536, 2048, false, false, true, false, false, false},
  };
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(std::string(c.model) + " " + std::to_string(c.width) + "x" + std::to_string(c.height));
    engine::Engine::ResetAll();
    FitReso::Classify(c.model, c.width, c.height);
    EXPECT_EQ(FitReso::IS_VERY_TIGHT_WIDTH_PLATFORM, c.veryTight);
    EXPECT_EQ(FitReso::IS_ASPECT_9_18_ABOVE, c.aspect918);
    EXPECT_EQ(FitReso::IS_IPHONE_5S_BELOW, c.small);
    EXPECT_EQ(FitReso::IS_IPAD, c.ipad);
    EXPECT_EQ(FitReso::IS_TABLET_10_INCH, c.tablet10);
    EXPECT_EQ(FitReso::IS_TABLET_7_INCH, c.tablet7);
    EXPECT_FALSE(FitReso::IS_IPHONE_X);
  }
  engine::Engine::ResetAll();
}

TEST(ScreenClassTest, HexToColor) {
  struct Case {
    const char* text;
    int r, g, b, a;
  };
  // Alpha comes last and defaults to 255: 44 in hex is 68. Both prefixes may stand together, and
  // the odd seventh digit of "1122334" is ignored.
  for (Case c : {Case{"#FF8000", 255, 128, 0, 255}, Case{"0x00ff7f", 0, 255, 127, 255},
                 Case{"#11223344", 17, 34, 51, 68}, Case{"0x#abcdef", 171, 205, 239, 255},
                 Case{"1122334", 17, 34, 51, 255}}) {
    SCOPED_TRACE(c.text);
    engine::Color color = ColorHelper::HexToColor(c.text);
    EXPECT_FLOAT_EQ(color.r, c.r / 255.f);
    EXPECT_FLOAT_EQ(color.g, c.g / 255.f);
    EXPECT_FLOAT_EQ(color.b, c.b / 255.f);
    EXPECT_FLOAT_EQ(color.a, c.a / 255.f);
  }
  // Short forms are rejected, not expanded, and one bad digit in the last place is enough to
  // throw.
  for (const char* bad : {"#FFF", "", "0xGG0000", "#12345z"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(ColorHelper::HexToColor(bad), std::invalid_argument);
  }
}

TEST(ScreenClassTest, FpsTextRoundsToWholeFrames) {
  EXPECT_EQ(FpsDisplay::Format(59.6), "60 FPS");
  EXPECT_EQ(FpsDisplay::Format(29.4), "29 FPS");
}

}  // namespace
