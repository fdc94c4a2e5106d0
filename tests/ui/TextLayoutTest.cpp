/*
 * Checks how text is broken into lines for a given width, using a fixed-width measure instead of a
 * font so that the breaks can be counted by hand. The table of cases goes through Lines, which
 * compares plain strings; the colour tests call Wrap directly and look at each segment's text,
 * colour and position.
 */
#include <gtest/gtest.h>

#include "engine/ui/TextLayout.h"
#include "engine/ui/Utf8.h"

using namespace engine;

namespace {
// Ten units per character, so widths are easy to reason about.
float Fixed(std::string_view s) { return 10.f * Utf8::Length(s); }

std::vector<std::string> Lines(const std::string& text, float width) {
  std::vector<std::string> out;
  for (auto& line : TextLayout::Wrap({{text, std::nullopt}}, width, Fixed)) out.push_back(line.Plain());
  return out;
}

struct WrapCase {
  const char* text;
  float width;
  std::vector<std::string> lines;
};

class TextWrap : public ::testing::TestWithParam<WrapCase> {};
}  // namespace

TEST_P(TextWrap, BreaksIntoLinesThatFit) {
  EXPECT_EQ(Lines(GetParam().text, GetParam().width), GetParam().lines) << GetParam().text;
}

// "one two" is 70 wide and adding "three" makes 130, over the limit of 90, so a new line starts
// and the space at the break disappears. The over-long word is cut every six characters at width
// 60; its rest, "ord", cannot take "end" because "ord end" needs 70.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextWrap,
    ::testing::Values(
        WrapCase{"hello world", 200, {"hello world"}},
        WrapCase{"hello world", 110, {"hello world"}},  // exactly fits
        WrapCase{"hello world", 100, {"hello", "world"}},
        WrapCase{"one two three four", 90, {"one two", "three", "four"}},
        WrapCase{"a\nb\n\nc", 200, {"a", "b", "", "c"}},
        WrapCase{"no wrap without a width limit", 0, {"no wrap without a width limit"}},
        WrapCase{"abcdefghij", 40, {"abcd", "efgh", "ij"}},  // a word wider than the line
        WrapCase{"to averyveryverylongword end", 60, {"to", "averyv", "eryver", "ylongw", "ord", "end"}},
        WrapCase{"  indented", 200, {"  indented"}},  // leading spaces stay unless at a wrap
        WrapCase{"trail   ", 200, {"trail   "}},
        WrapCase{"", 100, {""}},
        WrapCase{"ééé ééé", 40, {"ééé", "ééé"}}));  // characters, not bytes

TEST(TextWrapColours, KeepsEachSegmentsColourAndPosition) {
  Color pink = Color::Rgb(0xEE, 0x01, 0xFA);
  // "watch 12" takes 80 units and adding " videos" would make 150, so the break falls at the third
  // segment's leading space. "12" starts at 60, after the six characters of "watch ".
  auto lines = TextLayout::Wrap({{"watch ", std::nullopt}, {"12", pink}, {" videos now", std::nullopt}}, 100, Fixed);
  ASSERT_EQ(lines.size(), 2u);
  ASSERT_EQ(lines[0].segments.size(), 2u);
  EXPECT_EQ(lines[0].segments[1].text, "12");
  EXPECT_EQ(lines[0].segments[1].color, pink);
  EXPECT_FLOAT_EQ(lines[0].segments[1].x, 60);
  EXPECT_FLOAT_EQ(lines[0].width, 80);
  EXPECT_EQ(lines[1].Plain(), "videos now");
  EXPECT_FALSE(lines[1].segments[0].color);
}

TEST(TextWrapColours, AWordSpanningColoursStaysTogether) {
  Color pink = Color::Rgb(0xEE, 0x01, 0xFA);
  // The only space lies inside the first segment, so the "$" leaves that line to join "5" and
  // ".00". A change of colour is not a place to break.
  auto lines = TextLayout::Wrap({{"cash $", std::nullopt}, {"5", pink}, {".00", std::nullopt}}, 60, Fixed);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].Plain(), "cash");
  EXPECT_EQ(lines[1].Plain(), "$5.00");
  EXPECT_EQ(lines[1].segments.size(), 3u);
}
