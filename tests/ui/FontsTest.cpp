// The label fonts come from the game's own assets/fonts folder, and a folder without them leaves
// labels blank with one clear log line per missing file instead of failing.
#include <SDL_ttf.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "UiTestSupport.h"
#include "engine/core/Log.h"
#include "engine/render/Fonts.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace uitest;
namespace fs = std::filesystem;

namespace {
class FontsTest : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    shipped_ = Fonts::directory;
    scratch_ = fs::temp_directory_path() / ("pipmerge-fonts-" + std::to_string(::getpid()));
    fs::remove_all(scratch_);
    fs::create_directories(scratch_ / "empty");
    Log::SetCaptureHook([this](LogLevel level, const std::string& line) {
      if (level == LogLevel::Error) errors_.push_back(line);
    });
  }
  void TearDown() override {
    Log::SetCaptureHook(nullptr);
    Fonts::directory = shipped_;
    fs::remove_all(scratch_);
    RenderFixture::TearDown();
  }
  // A white label on black at one output pixel per reference pixel.
  SurfacePtr Label(const std::string& content) {
    Engine::ResetAll();
    renderer.backgroundColor = Color::Black();
    auto* label = GameObject::Create("label");
    label->transform().SetSize({1000, 300});
    auto* text = label->AddComponent<Text>();
    text->text = content;
    text->fontSize = 110;
    return Render(1080, 1920);
  }
  struct Ink {
    int count = 0, bottom = -1;  // lit pixels, the lowest lit row
  };
  static Ink InkOf(const SurfacePtr& frame) {
    Ink ink;
    for (int y = 0; y < frame->h; ++y)
      for (int x = 0; x < frame->w; ++x)
        if (Pixels::Get(frame.get(), x, y).r > 0.5f) ++ink.count, ink.bottom = y;
    return ink;
  }
  int LitPixels() { return InkOf(Label("Merge 1234")).count; }

  std::string shipped_;
  fs::path scratch_;
  std::vector<std::string> errors_;
};

struct Weight {
  bool bold;
  const char *family, *style;  // as the font files name themselves
};

TEST_F(FontsTest, BothWeightsAreTheShippedQuicksandFaces) {
  EXPECT_EQ(fs::path(Fonts::directory), fs::path(PIPMERGE_SOURCE_DIR) / "assets" / "fonts");
  for (const char* licence : {"Quicksand-OFL.txt", "DejaVuSans-LICENSE.txt"})
    EXPECT_TRUE(fs::exists(fs::path(Fonts::directory) / licence)) << "the licences ship beside the fonts";
  for (const Weight& w : {Weight{false, "Quicksand Medium", "Regular"}, Weight{true, "Quicksand", "Bold"}}) {
    TTF_Font* font = Fonts::Get(40, w.bold);
    ASSERT_NE(font, nullptr) << Fonts::Path(w.bold);
    EXPECT_STREQ(TTF_FontFaceFamilyName(font), w.family);
    EXPECT_STREQ(TTF_FontFaceStyleName(font), w.style);
  }
  EXPECT_TRUE(errors_.empty());
}

TEST_F(FontsTest, LabelsDrawFromTheFolderTheyAreGivenAndOnlyFromIt) {
  // A copy of the shipped files in a folder of its own draws the label.
  fs::create_directories(scratch_ / "copy");
  for (bool bold : {false, true})
    fs::copy_file(Fonts::Path(bold), scratch_ / "copy" / fs::path(Fonts::Path(bold)).filename());
  Fonts::directory = (scratch_ / "copy").string();
  EXPECT_GT(LitPixels(), 200);
  EXPECT_TRUE(errors_.empty());

  // A folder without them: nothing is drawn, and the missing file is named once, however many
  // labels and frames ask for it.
  Fonts::directory = (scratch_ / "empty").string();
  EXPECT_EQ(LitPixels(), 0);
  EXPECT_EQ(Fonts::Get(30, false), nullptr);
  EXPECT_EQ(Fonts::Get(50, false, 2), nullptr);
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find(Fonts::Path(false)), std::string::npos) << errors_[0];
  EXPECT_NE(errors_[0].find("could not be opened"), std::string::npos) << errors_[0];
}
// Quicksand has no symbols; the labels that show one (a tick, a star, a crown, an arrow) draw it
// from the symbol font, standing on the same baseline as the letters beside it.
TEST_F(FontsTest, SymbolsTheLabelFontLacksComeFromTheSymbolFontOnItsBaseline) {
  const Ink letter = InkOf(Label("H"));
  ASSERT_GT(letter.count, 500);
  struct Symbol {
    const char* text;
    Uint32 codePoint;
  };
  TTF_Font* label = Fonts::Get(110, false);
  ASSERT_NE(label, nullptr);
  for (const Symbol& symbol : {Symbol{"\u2714", 0x2714}, Symbol{"\u2605", 0x2605}, Symbol{"\u265B", 0x265B},
                               Symbol{"\u279C", 0x279C}, Symbol{"\u2699", 0x2699}}) {
    SCOPED_TRACE(symbol.text);
    EXPECT_FALSE(TTF_GlyphIsProvided32(label, symbol.codePoint)) << "the label font would draw it itself";
    const Ink drawn = InkOf(Label(symbol.text));
    EXPECT_GT(drawn.count, 500) << "drawn, not left blank";
    EXPECT_NEAR(drawn.bottom, letter.bottom, 12) << "on the letters' baseline";
  }
  EXPECT_TRUE(errors_.empty());
}
}  // namespace
