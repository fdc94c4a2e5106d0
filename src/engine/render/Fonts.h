#pragma once
// The fonts the game ships in assets/fonts, so text looks the same on every machine: Quicksand
// Medium and Quicksand Bold for labels, and DejaVu Sans for the symbols Quicksand lacks. Each is
// opened once per pixel size and outline width and kept for the whole run.
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class Fonts {
 public:
  // The folder holding the font files: the game's assets/fonts.
  static std::string directory;
  // The label font file of this weight.
  static std::string Path(bool bold);
  // Null (and one log line per font file) when the font cannot be opened.
  static TTF_Font* Get(int pixelSize, bool bold, int outline = 0);
  static TTF_Font* Symbols(int pixelSize, int outline = 0);
};

}  // namespace engine
