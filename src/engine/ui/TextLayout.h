#pragma once
// Line breaking of coloured text: runs are broken into lines no wider than a limit at spaces and
// line breaks; a word wider than a whole line is broken between characters. Widths come from a
// measuring function (the font, or a fixed advance in tests).
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/RichText.h"

namespace engine {

struct LineSegment {
  std::string text;
  std::optional<Color> color;
  float x = 0;  // from the line's start
  float width = 0;
};

struct TextLine {
  std::vector<LineSegment> segments;
  float width = 0;
  std::string Plain() const;
};

class TextLayout {
 public:
  using Measure = std::function<float(std::string_view)>;
  // `maxWidth` ≤ 0 breaks only at line breaks.
  static std::vector<TextLine> Wrap(const std::vector<TextRun>& runs, float maxWidth, const Measure& measure);
};

}  // namespace engine
