#pragma once
// The colour markup of text labels: `<color=#RRGGBB>…</color>` and `<color=#RRGGBBAA>…</color>`,
// nestable. What is not a well-formed tag is shown as written, so a stray "<" never eats text.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct TextRun {
  std::string text;
  std::optional<Color> color;  // none: the label's own colour
  bool operator==(const TextRun&) const = default;
};

class RichText {
 public:
  static std::vector<TextRun> Parse(std::string_view markup);
  // "#RRGGBB" or "#RRGGBBAA"; none for anything else.
  static std::optional<Color> ParseHexColor(std::string_view hex);
  // The text without its markup.
  static std::string Plain(std::string_view markup);
  // Adds text to the end of `runs`, joining the last run when it has the same colour.
  static void Append(std::vector<TextRun>& runs, std::string_view text, const std::optional<Color>& color);
};

}  // namespace engine
