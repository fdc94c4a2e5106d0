#pragma once
// A text label: Quicksand (or its bold) at a size in reference pixels, aligned in its rectangle
// one of nine ways, wrapped at words inside its width, with `<color=#RRGGBB>` markup and an
// optional outline and drop shadow. The drawn picture is made at the output's pixel size (so it
// stays sharp on every window) and remade only when something it shows changes.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class Sprite;

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

class Text : public Graphic {
 public:
  std::string text;
  float fontSize = 40;  // reference pixels
  bool bold = false;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wordWrap = true;
  // One line, set smaller than fontSize where it would not fit its width otherwise: for amounts
  // that grow with a balance.
  bool shrinkToFit = false;
  bool richText = true;
  float lineSpacing = 1;
  Color outlineColor = Color::Clear();
  float outlineWidth = 0;  // reference pixels
  Color shadowColor = Color::Clear();
  Vec2 shadowOffset{0, -4};  // reference pixels, y up

  void Draw(Painter& painter, float alpha) override;

  // Lines at an output scale (output pixels per reference pixel); widths in output pixels.
  struct Layout {
    std::vector<TextLine> lines;
    float lineHeight = 0;  // output pixels
    float height = 0;      // output pixels, every line
    float width = 0;       // the widest line
    float fontHeight = 0;  // output pixels, one line's glyph box
    int pixelSize = 0;     // the font size set, output pixels (below fontSize when shrunk to fit)
  };
  Layout ComputeLayout(float scale) const;
  // Where a caret after the last character stands, in rect space (reference pixels). It uses
  // the layout kept for drawing, remade first if the label changed.
  Rect CaretRect(float scale);

 private:
  struct Key {
    std::string text;
    float fontSize, lineSpacing, outlineWidth, width, scale;
    bool bold, wordWrap, shrinkToFit, richText;
    int column;
    Color rgb, outlineColor, shadowColor;
    Vec2 shadowOffset;
    bool operator==(const Key&) const = default;
  };
  Key MakeKey(float scale) const;
  // Remakes the layout and the picture when something they show has changed.
  void Refresh(float scale);
  int PixelSize(float scale) const;
  Layout LayoutAt(const std::vector<TextRun>& runs, int pixelSize, float maxWidth) const;
  // The rectangle (rect space) the block of `width` × `height` output pixels takes.
  Rect BlockRect(float width, float height, float scale) const;
  std::shared_ptr<Sprite> Render(const Layout& layout, float scale) const;

  std::shared_ptr<Sprite> picture_;
  std::optional<Key> key_;
  float picturePad_ = 0;  // output pixels of outline and shadow around the block
  Layout layout_;
};

}  // namespace engine
