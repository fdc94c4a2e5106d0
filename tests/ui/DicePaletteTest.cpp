// The seven die levels stay apart for a normal eye and for protanopia, deuteranopia and
// tritanopia, measured with the colour-vision simulation and CIEDE2000 of ColourVision.h; the
// measure itself is checked against published values first.
#include <gtest/gtest.h>

#include <string>

#include "app/art/DiceArt.h"
#include "support/ColourVision.h"

using namespace colourvision;
using engine::Color;

namespace {

struct PublishedPair {
  Lab p, q;
  double difference;
};

// Rows of Sharma, Wu and Dalal's CIEDE2000 test data, hue wrap-around and a grey included.
TEST(ColourMeasure, Ciede2000MatchesThePublishedPairs) {
  const PublishedPair kPairs[] = {
      {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
      {{50, 3.1571, -77.2803}, {50, 0, -82.7485}, 2.8615},
      {{50, 0, 0}, {50, -1, 2}, 2.3669},
      {{50, 2.49, -0.001}, {50, -2.49, 0.0009}, 7.1792},
      {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
      {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
      {{2.0776, 0.0795, -1.135}, {0.9033, -0.0636, -0.5514}, 0.9082},
  };
  for (const auto& pair : kPairs) {
    EXPECT_NEAR(DeltaE2000(pair.p, pair.q), pair.difference, 1e-4);
    EXPECT_NEAR(DeltaE2000(pair.q, pair.p), pair.difference, 1e-4) << "the measure is symmetric";
  }
}

struct ConfusedPair {
  Vision vision;
  Color a, b;
};

// Each simulation merges a pair its deficiency is known to confuse, which a normal eye keeps far
// apart: a red and a green, a light orange and a mint green, an orange and a magenta.
TEST(ColourMeasure, EachDeficiencyConfusesItsOwnPairs) {
  const ConfusedPair kPairs[] = {
      {Vision::Protanopia, Color::Rgb(255, 204, 128), Color::Rgb(0, 230, 130)},
      {Vision::Deuteranopia, Color::Rgb(200, 60, 40), Color::Rgb(0, 150, 0)},
      {Vision::Tritanopia, Color::Rgb(204, 102, 0), Color::Rgb(255, 0, 153)},
  };
  for (const auto& pair : kPairs) {
    double normal = Difference(pair.a, pair.b, Vision::Normal);
    double seen = Difference(pair.a, pair.b, pair.vision);
    EXPECT_GT(normal, 35) << Name(pair.vision);
    EXPECT_LT(seen, normal * 0.2) << Name(pair.vision);
    // The other deficiencies keep the pair apart, so each simulation is its own.
    for (Vision other : {Vision::Protanopia, Vision::Deuteranopia, Vision::Tritanopia})
      if (other != pair.vision && (other == Vision::Tritanopia) != (pair.vision == Vision::Tritanopia))
        EXPECT_GT(Difference(pair.a, pair.b, other), seen * 2) << Name(pair.vision) << " vs " << Name(other);
  }
}

struct Separation {
  Vision vision;
  double minimum;  // CIEDE2000 between any two levels' tones
};

// Each die's body runs from its light tone at the top to its deep tone at the bottom; at every
// height two different levels must look different.
TEST(DicePalette, EveryTwoLevelsStayApartForEveryVision) {
  const Separation kVisions[] = {
      {Vision::Normal, 12},
      {Vision::Protanopia, 8},
      {Vision::Deuteranopia, 8},
      {Vision::Tritanopia, 8},
  };
  struct Tone {
    const char* name;
    float depth;  // 0 light, 1 deep
  };
  const Tone kTones[] = {{"light", 0}, {"middle", 0.5f}, {"deep", 1}};
  auto tone = [](int level, float depth) {
    const DiceArt::Palette& p = DiceArt::Colours(level);
    return Color{engine::Lerp(p.light.r, p.deep.r, depth), engine::Lerp(p.light.g, p.deep.g, depth),
                 engine::Lerp(p.light.b, p.deep.b, depth), 1};
  };
  for (const auto& [vision, minimum] : kVisions)
    for (const Tone& t : kTones)
      for (int i = 0; i < DiceArt::kLevels; ++i)
        for (int j = i + 1; j < DiceArt::kLevels; ++j)
          EXPECT_GE(Difference(tone(i, t.depth), tone(j, t.depth), vision), minimum)
              << Name(vision) << ", " << t.name << " tones of levels " << i + 1 << " and " << j + 1;
}

// The pips are white: every pip level's body is dark enough behind them, and the top level stays
// golden (a warm yellow, the lightest die).
TEST(DicePalette, PipsStandOutAndTheTopLevelIsGolden) {
  auto luminance = [](Color c) {
    auto lin = Seen(c, Vision::Normal);
    return 0.2126 * lin[0] + 0.7152 * lin[1] + 0.0722 * lin[2];
  };
  const int golden = DiceArt::kLevels - 1;
  for (int level = 0; level < golden; ++level) {
    const DiceArt::Palette& p = DiceArt::Colours(level);
    // Contrast ratio of white against the deep tone, where most pips sit.
    EXPECT_GE(1.05 / (luminance(p.deep) + 0.05), 2.4) << "level " << level + 1;
    EXPECT_LT(luminance(p.deep), luminance(DiceArt::Colours(golden).deep)) << "level " << level + 1;
  }
  for (Color c : {DiceArt::Colours(golden).light, DiceArt::Colours(golden).deep}) {
    Lab lab = ToLab(Seen(c, Vision::Normal));
    double hue = std::atan2(lab.b, lab.a) * 180 / M_PI;
    EXPECT_GT(hue, 55);
    EXPECT_LT(hue, 100);
    EXPECT_GT(std::hypot(lab.a, lab.b), 60) << "a saturated gold, not a beige";
  }
}

}  // namespace
