/*
 * Lays out a label's runs, paints them into one sprite and draws it. Draw and CaretRect both start
 * with Refresh, which compares a Key of the label's settings and rebuilds layout_ and picture_
 * together, so the two always belong to the same scale. Layout and painting work in output pixels,
 * y down; BlockRect divides by scale to return to the label's rectangle, y up.
 */
#include "engine/ui/Text.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Painter.h"
#include "engine/render/Pixels.h"
#include "engine/render/Sprite.h"
#include "engine/render/Typesetter.h"

namespace engine {

namespace {
// Relies on TextAnchor listing its rows in threes: MiddleRight is 5, so column 2 and row 1.
int Column(TextAnchor a) { return static_cast<int>(a) % 3; }  // left, centre, right
int Row(TextAnchor a) { return static_cast<int>(a) / 3; }     // upper, middle, lower

float LineOffset(int column, float blockWidth, float lineWidth) {
  if (column == 1) return (blockWidth - lineWidth) * 0.5f;
  if (column == 2) return blockWidth - lineWidth;
  return 0;
}
}  // namespace

int Text::PixelSize(float scale) const { return std::max(1, static_cast<int>(std::lround(fontSize * scale))); }

// Holds what the layout and picture depend on. The colour's alpha is fixed at 1 and tint is left
// out because Draw applies both, so a fade repaints nothing. The alignment's row and the
// rectangle's height only move the block, so they are absent too. A new field that affects the
// picture must be added here.
Text::Key Text::MakeKey(float scale) const {
  return {text, fontSize, lineSpacing, outlineWidth, transform().rect().w, scale, bold, wordWrap, shrinkToFit, richText,
          Column(alignment), Color{color.r, color.g, color.b, 1}, outlineColor, shadowColor, shadowOffset};
}

Text::Layout Text::LayoutAt(const std::vector<TextRun>& runs, int pixelSize, float maxWidth) const {
  Layout out;
  Typesetter type(pixelSize, bold);
  // Without a font the layout stays empty with width 0, which ends the shrink loop and makes
  // Render return null.
  if (!type) return out;
  out.lines = TextLayout::Wrap(runs, maxWidth, [&type](std::string_view s) { return type.Width(s); });
  out.fontHeight = static_cast<float>(type.Height());
  out.lineHeight = type.LineSkip() * lineSpacing;
  out.height = (out.lines.size() - 1) * out.lineHeight + out.fontHeight;
  for (auto& line : out.lines) out.width = std::max(out.width, line.width);
  out.pixelSize = pixelSize;
  return out;
}

Text::Layout Text::ComputeLayout(float scale) const {
  auto runs = richText ? RichText::Parse(text) : std::vector<TextRun>{{text, std::nullopt}};
  const float boxWidth = transform().rect().w * scale;
  if (!shrinkToFit) return LayoutAt(runs, PixelSize(scale), wordWrap ? boxWidth : 0);
  Layout out = LayoutAt(runs, PixelSize(scale), 0);
  // Glyph widths do not scale exactly with the size: guess from the overflow, then step down.
  while (out.width > boxWidth && out.pixelSize > 1) {
    const int guess = static_cast<int>(static_cast<float>(out.pixelSize) * boxWidth / out.width);
    out = LayoutAt(runs, std::clamp(guess, 1, out.pixelSize - 1), 0);
  }
  return out;
}

Rect Text::BlockRect(float width, float height, float scale) const {
  Rect r = transform().rect();
  float w = width / scale, h = height / scale;
  float left = r.x + LineOffset(Column(alignment), r.w, w);
  // With y up, a block 40 high in a rectangle from 0 to 100 has its top at 100, 70 or 40 for
  // upper, middle and lower.
  float top = Row(alignment) == 0 ? r.y + r.h : Row(alignment) == 1 ? r.y + (r.h + h) * 0.5f : r.y + h;
  return {left, top - h, w, h};
}

Rect Text::CaretRect(float scale) {
  Refresh(scale);
  const Layout& layout = layout_;
  float caretWidth = std::max(2.f, fontSize * 0.07f);
  if (layout.lines.empty()) {
    Rect r = transform().rect();
    return {r.Center().x, r.Center().y - fontSize * 0.5f, caretWidth, fontSize};
  }
  Rect block = BlockRect(layout.width, layout.height, scale);
  const TextLine& last = layout.lines.back();
  float x = LineOffset(Column(alignment), layout.width, last.width) + last.width;
  float top = (layout.lines.size() - 1) * layout.lineHeight;
  return {block.x + x / scale, block.y + block.h - (top + layout.fontHeight) / scale, caretWidth,
          layout.fontHeight / scale};
}

std::shared_ptr<Sprite> Text::Render(const Layout& layout, float scale) const {
  if (layout.width <= 0) return nullptr;
  int outline = outlineColor.a > 0 ? static_cast<int>(std::lround(outlineWidth * scale)) : 0;
  int dx = shadowColor.a > 0 ? static_cast<int>(std::lround(shadowOffset.x * scale)) : 0;
  // Negated because surface rows run downwards: an offset of -4 at scale 2 lands 8 pixels lower.
  int dy = shadowColor.a > 0 ? static_cast<int>(std::lround(-shadowOffset.y * scale)) : 0;
  // The same margin goes on all four sides, though the shadow falls to one, because Draw works the
  // margin back out from the picture's width.
  int pad = outline + std::max(std::abs(dx), std::abs(dy));
  Typesetter type(layout.pixelSize, bold, outline);
  if (!type) return nullptr;
  SDL_Surface* s = Pixels::NewSurface(static_cast<int>(std::ceil(layout.width)) + 2 * pad,
                                      static_cast<int>(std::ceil(layout.height)) + 2 * pad);
  if (!s) return nullptr;
  Color own{color.r, color.g, color.b, 1};
  // Shadows under outlines under the letters, each pass over every line, so no line's outline
  // covers its neighbour's letters.
  for (int pass = 0; pass < 3; ++pass) {
    for (size_t i = 0; i < layout.lines.size(); ++i) {
      const TextLine& line = layout.lines[i];
      int y = pad + static_cast<int>(std::lround(i * layout.lineHeight));
      int x0 = pad + static_cast<int>(std::lround(LineOffset(Column(alignment), layout.width, line.width)));
      for (auto& seg : line.segments) {
        int x = x0 + static_cast<int>(std::lround(seg.x));
        if (pass == 0 && shadowColor.a > 0) type.Stamp(s, seg.text, shadowColor, x + dx, y + dy, outline > 0);
        if (pass == 1 && outline > 0) type.Stamp(s, seg.text, outlineColor, x, y, true);
        if (pass == 2) type.Stamp(s, seg.text, seg.color.value_or(own), x, y, false);
      }
    }
  }
  return std::make_shared<Sprite>(s);
}

void Text::Refresh(float scale) {
  Key key = MakeKey(scale);
  if (key_ && *key_ == key) return;
  layout_ = ComputeLayout(scale);
  picture_ = Render(layout_, scale);
  // Stored even when Render gave no picture, so an empty or failed label is not tried again until
  // its key changes.
  key_ = std::move(key);
}

void Text::Draw(Painter& painter, float alpha) {
  float scale = painter.scale();
  Refresh(scale);
  if (!picture_) return;
  Rect block = BlockRect(layout_.width, layout_.height, scale);
  float pad = (picture_->width() - std::ceil(layout_.width)) * 0.5f;  // outline and shadow room
  float w = picture_->width() / scale, h = picture_->height() / scale;
  // Pins the picture's top edge one margin above the block's top, leaving the rounded-up fraction
  // of a pixel at the bottom.
  Rect local{block.x - pad / scale, block.y + block.h + pad / scale - h, w, h};
  painter.Draw(picture_, transform().localToWorld(), local, SpriteRegion::Whole(*picture_),
               {tint.r, tint.g, tint.b, color.a * tint.a * alpha});
}

}  // namespace engine
