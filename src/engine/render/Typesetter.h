#pragma once
// Sets a line of label text: the label font for what it has, and the symbol font, on the same
// baseline, for the characters it lacks (✔, ★, ♛, ➜ and the like), so no text shows empty boxes.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class Typesetter {
 public:
  // `outline` (pixels) sets the outlined letters that Stamp draws when asked for them.
  Typesetter(int pixelSize, bool bold, int outline = 0);
  // False when the label font could not be opened: nothing can be set.
  explicit operator bool() const { return label_ != nullptr; }

  // Pixels, the label font's line box.
  int Height() const;
  int LineSkip() const;
  float Width(std::string_view text) const;
  // Draws `text` with its line box's top left at (x, y); `outlined` draws the outlined letters,
  // which stand out by the outline on every side.
  void Stamp(SDL_Surface* into, std::string_view text, Color color, int x, int y, bool outlined) const;

 private:
  struct Run {
    std::string text;
    bool symbols;
  };
  // The text cut where it moves between the label font and the symbol font.
  std::vector<Run> Runs(std::string_view text) const;
  TTF_Font* FontOf(const Run& run, bool outlined) const;
  // The symbol font (plain or outlined), looked up the first time a text needs it and kept, as
  // a text full of symbols would otherwise look it up again for every one.
  TTF_Font* SymbolFont(bool outlined) const;

  struct KeptFont {
    TTF_Font* font = nullptr;
    bool looked = false;  // a font that could not be opened stays null without asking again
  };
  int pixelSize_, outline_;
  TTF_Font *label_, *outlinedLabel_;
  mutable KeptFont symbols_[2];  // plain, outlined
};

}  // namespace engine
