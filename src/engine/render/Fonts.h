#pragma once
// The label fonts, DejaVu Sans and DejaVu Sans Bold, opened once per pixel size and outline
// width and kept for the whole run.
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class Fonts {
 public:
  // The folder holding DejaVuSans.ttf and DejaVuSans-Bold.ttf.
  static std::string directory;
  // Null (and one log line per font file) when the font cannot be opened.
  static TTF_Font* Get(int pixelSize, bool bold, int outline = 0);
};

}  // namespace engine
