/*
 * Measures and draws one line of text in a label font, falling back to a symbol font for
 * characters the label font lacks. Text is first split into runs that each use a single font;
 * measuring adds up the run widths, and stamping draws the runs left to right, moving on by those
 * same widths. Fonts that could not be opened are held as null, and their runs measure zero and
 * draw nothing.
 */
#include "engine/render/Typesetter.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/platform/TtfLibrary.h"
#include "engine/render/Fonts.h"
#include "engine/render/Pixels.h"

namespace engine {

namespace {
// The code point starting at `i` (advanced past it); a broken sequence reads as one byte.
Uint32 NextCodePoint(std::string_view s, size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  // A sequence cut off by the end of the text must not read past it.
  if (i + extra >= s.size()) extra = 0;
  // The mask keeps the lead byte's payload: C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9.
  Uint32 cp = extra == 0 ? c : c & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  i += 1 + extra;
  return cp;
}

// The font engine; only asked once a font is open, which it then is.
const TtfLibrary& Ttf() { return *TtfLibrary::Get(); }

int WidthOf(TTF_Font* font, const std::string& text) {
  int w = 0, h = 0;
  if (font) Ttf().SizeUTF8(font, text.c_str(), &w, &h);
  return w;
}
}  // namespace

// The symbol font is opened only when a text needs it.
Typesetter::Typesetter(int pixelSize, bool bold, int outline)
    : pixelSize_(pixelSize),
      outline_(outline),
      label_(Fonts::Get(pixelSize, bold)),
      outlinedLabel_(outline > 0 ? Fonts::Get(pixelSize, bold, outline) : label_) {}

TTF_Font* Typesetter::FontOf(const Run& run, bool outlined) const {
  if (!run.symbols) return outlined ? outlinedLabel_ : label_;
  return SymbolFont(outlined);
}

TTF_Font* Typesetter::SymbolFont(bool outlined) const {
  KeptFont& kept = symbols_[outlined];
  // A failed lookup is remembered too, so a null font is not asked for again.
  if (!kept.looked) kept = {Fonts::Symbols(pixelSize_, outlined ? outline_ : 0), true};
  return kept.font;
}

int Typesetter::Height() const { return label_ ? Ttf().FontHeight(label_) : 0; }

int Typesetter::LineSkip() const { return label_ ? Ttf().FontLineSkip(label_) : 0; }

std::vector<Typesetter::Run> Typesetter::Runs(std::string_view text) const {
  std::vector<Run> runs;
  for (size_t i = 0; i < text.size();) {
    size_t start = i;
    Uint32 cp = NextCodePoint(text, i);
    bool symbol = false;
    // ASCII skips the lookup; a character neither font has stays with the label font.
    if (cp > 0x7F && label_ && !Ttf().GlyphIsProvided32(label_, cp)) {
      TTF_Font* symbols = SymbolFont(false);
      symbol = symbols && Ttf().GlyphIsProvided32(symbols, cp);
    }
    if (runs.empty() || runs.back().symbols != symbol) runs.push_back({"", symbol});
    runs.back().text.append(text.substr(start, i - start));
  }
  return runs;
}

float Typesetter::Width(std::string_view text) const {
  int width = 0;
  for (const Run& run : Runs(text)) width += WidthOf(FontOf(run, false), run.text);
  return static_cast<float>(width);
}

void Typesetter::Stamp(SDL_Surface* into, std::string_view text, Color color, int x, int y, bool outlined) const {
  if (text.empty() || color.a <= 0) return;
  SDL_Color rgb{Pixels::Byte(color.r), Pixels::Byte(color.g), Pixels::Byte(color.b), 255};
  // An outlined glyph picture is larger by the outline on each side, so it starts that much
  // further up and left.
  int shift = outlined ? outline_ : 0;
  const std::vector<Run> runs = Runs(text);
  for (size_t i = 0; i < runs.size(); ++i) {
    const Run& run = runs[i];
    TTF_Font* plain = FontOf(run, false);
    TTF_Font* drawn = FontOf(run, outlined);
    // Only an open label font yields symbol runs, so label_ is not null inside.
    if (drawn && plain) {
      // Symbols sit on the label font's baseline.
      const int baseline = Ttf().FontAscent(label_) - Ttf().FontAscent(plain);
      if (SDL_Surface* glyphs = Ttf().RenderUTF8_Blended(drawn, run.text.c_str(), rgb)) {
        Pixels::BlendOver(into, glyphs, x - shift, y + baseline - shift, color.a);
        SDL_FreeSurface(glyphs);
      }
    }
    // The plain width is used even for outlined text, keeping both passes aligned.
    if (i + 1 < runs.size()) x += WidthOf(plain, run.text);  // where the next run starts
  }
}

}  // namespace engine
