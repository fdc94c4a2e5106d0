/*
 * Checks how colour markup becomes runs of text, how hex colours are read, and how the tags are
 * stripped for plain text.
 */
#include <gtest/gtest.h>

#include "engine/ui/RichText.h"

using namespace engine;

namespace {
const Color MAGENTA = Color::Rgb(0xEE, 0x01, 0xFA);
const Color HALF_RED = Color::Rgb(0xFF, 0, 0, 0x80);

// A run without a colour of its own holds nullopt, which differs from a run that is explicitly
// white or black.
struct ParseCase {
  const char* markup;
  std::vector<TextRun> runs;
};

class RichTextParse : public ::testing::TestWithParam<ParseCase> {};
}  // namespace

TEST_P(RichTextParse, SplitsMarkupIntoColouredRuns) {
  EXPECT_EQ(RichText::Parse(GetParam().markup), GetParam().runs) << GetParam().markup;
}

// Colours nest: a closing tag goes back to the enclosing colour, so c is MAGENTA again after b. An
// unclosed tag colours the rest of the text, and a tag pair around nothing gives no run. Broken
// tags and a stray closing tag stay in the text without splitting it.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextParse,
    ::testing::Values(
        ParseCase{"plain", {{"plain", std::nullopt}}},
        ParseCase{"You must watch <color=#EE01FA>3</color> videos to activate order",
                  {{"You must watch ", std::nullopt}, {"3", MAGENTA}, {" videos to activate order", std::nullopt}}},
        ParseCase{"<color=#FF000080>half</color>", {{"half", HALF_RED}}},
        ParseCase{"<color=#ee01fa>a<color=#FF000080>b</color>c</color>d",
                  {{"a", MAGENTA}, {"b", HALF_RED}, {"c", MAGENTA}, {"d", std::nullopt}}},
        // Whatever is not a well-formed tag stays visible as written.
        ParseCase{"a < b </color> c", {{"a < b </color> c", std::nullopt}}},
        ParseCase{"<color=#GG0000>x</color>", {{"<color=#GG0000>x</color>", std::nullopt}}},
        ParseCase{"<color=#FF00>x", {{"<color=#FF00>x", std::nullopt}}},
        ParseCase{"<color=#EE01FA>open to the end", {{"open to the end", MAGENTA}}},
        ParseCase{"<color=#EE01FA></color>", {}}));

// The result is an optional, empty for input it rejects. Six digits give an opaque colour, and the
// last two of eight are the alpha, so 00 there is fully transparent.
TEST(RichTextHex, ReadsSixAndEightDigitsOnly) {
  EXPECT_EQ(RichText::ParseHexColor("#000000"), Color::Black());
  EXPECT_EQ(RichText::ParseHexColor("#FFFFFF00"), (Color{1, 1, 1, 0}));
  for (const char* bad : {"", "FFFFFF", "#FFF", "#FFFFFFF", "#FFFFFFFFF", "#12345Z"})
    EXPECT_FALSE(RichText::ParseHexColor(bad)) << bad;
}

// The <b> stays because only colour tags count as markup.
TEST(RichTextPlain, DropsOnlyTheTags) {
  EXPECT_EQ(RichText::Plain("$<color=#EE01FA>5</color>.00 <b>"), "$5.00 <b>");
}
