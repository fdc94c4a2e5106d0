#include "app/art/TutorialArt.h"

#include "app/art/Raster.h"
#include "engine/core/Screen.h"

using engine::Color;

namespace {
constexpr float kOverlayScale = 0.5f;  // sprite pixels per reference pixel
constexpr float kWindowRadius = 36;    // reference pixels
constexpr float kFeather = 5;          // sprite pixels

// The hand as a few rounded shapes, each drawn once outset in the outline colour and once in
// its fill, so that the outline runs round the whole silhouette.
struct Shape {
  float cx, cy, hx, hy, r;
};
constexpr Shape kShapes[] = {
    {58, 64, 20, 48, 20},    // the pointing finger
    {96, 134, 50, 46, 32},   // palm and folded fingers
    {42, 140, 18, 26, 18},   // thumb
    {96, 184, 40, 16, 10},   // wrist
};
constexpr Shape kKnuckles[] = {{88, 98, 14, 14, 14}, {114, 102, 14, 14, 14}, {138, 110, 12, 12, 12}};
}  // namespace

const std::shared_ptr<engine::Sprite>& TutorialArt::Hand() {
  static const std::shared_ptr<engine::Sprite> hand = [] {
    Raster c(kHandWidth, kHandHeight);
    const Color ink = Color::Rgb(40, 22, 84), skin = Color::Rgb(255, 255, 255), shade = Color::Rgb(222, 214, 246);
    const float outline = 6;
    for (const Shape& s : kShapes)  // a light halo, so the dark outline reads on the dimmed board
      c.FillRoundedBox(s.cx, s.cy, s.hx + outline + 4, s.hy + outline + 4, s.r + outline + 4, Color(1, 1, 1, 0.35f));
    for (const Shape& s : kShapes) c.FillRoundedBox(s.cx, s.cy, s.hx + outline, s.hy + outline, s.r + outline, ink);
    for (const Shape& s : kKnuckles) c.FillRoundedBox(s.cx, s.cy, s.hx + outline, s.hy + outline, s.r + outline, ink);
    for (const Shape& s : kShapes)
      c.FillRoundedBox(s.cx, s.cy, s.hx, s.hy, s.r, [&](int, int y) { return y > s.cy + s.hy * 0.4f ? shade : skin; });
    for (const Shape& s : kKnuckles) c.FillRoundedBox(s.cx, s.cy, s.hx, s.hy, s.r, skin);
    // Creases between the folded fingers and a nail on the pointing one.
    c.FillRoundedBox(101, 114, 2, 10, 2, ink);
    c.FillRoundedBox(126, 118, 2, 9, 2, ink);
    c.FillRoundedBox(58, 30, 11, 10, 8, Color::Rgb(255, 226, 236));
    // The sleeve.
    c.FillRoundedBox(96, 198, 46 + outline, 12, 8, ink);
    c.FillRoundedBox(96, 198, 46, 8, 6, Color::Rgb(255, 202, 40));
    return c.ToSprite();
  }();
  return hand;
}

std::shared_ptr<engine::Sprite> TutorialArt::Overlay(const std::vector<engine::Rect>& windows, Color dim,
                                                     engine::Vec2 surface) {
  const int w = static_cast<int>(surface.x * kOverlayScale);
  const int h = static_cast<int>(surface.y * kOverlayScale);
  Raster c(w, h, dim);
  for (const engine::Rect& r : windows) {
    engine::Vec2 centre = r.Center();
    float cx = (centre.x + surface.x / 2) * kOverlayScale;
    float cy = (surface.y / 2 - centre.y) * kOverlayScale;
    c.CutRoundedBox(cx, cy, r.w / 2 * kOverlayScale, r.h / 2 * kOverlayScale, kWindowRadius * kOverlayScale, kFeather);
  }
  return c.ToSprite();
}
