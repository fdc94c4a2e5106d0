#include "engine/ui/Image.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/render/Pixels.h"
#include "engine/render/Sprite.h"

namespace engine {

namespace {
constexpr int RADIAL_STEPS = 1000;  // fill amounts closer than this share one masked picture
constexpr float TWO_PI = 2 * std::numbers::pi_v<float>;

Vec2 OriginDirection(FillOrigin origin) {  // in sprite pixels, y down
  switch (origin) {
    case FillOrigin::Left: return {-1, 0};
    case FillOrigin::Right: return {1, 0};
    case FillOrigin::Top: return {0, -1};
    case FillOrigin::Bottom: break;
  }
  return {0, 1};
}

// A copy of `base` keeping only the sector swept from `origin` through `amount` of a turn; the
// end of the sweep is softened over a pixel so a moving timer edge stays smooth.
std::shared_ptr<Sprite> MaskRadial(const Sprite& base, float amount, FillOrigin origin, bool clockwise) {
  SDL_Surface* out = Pixels::NewSurface(base.width(), base.height());
  if (!out) return nullptr;
  Vec2 dir = OriginDirection(origin);
  // Both are radians: `start` is the angle of the origin side, `end` the length of the sweep
  // measured from it, so an amount of 0.25 gives about 1.57.
  float start = std::atan2(dir.y, dir.x), end = amount * TWO_PI;
  float cx = base.width() * 0.5f, cy = base.height() * 0.5f;
  for (int y = 0; y < base.height(); ++y) {
    for (int x = 0; x < base.width(); ++x) {
      // Measured from the pixel's centre, hence the half.
      float px = x + 0.5f - cx, py = y + 0.5f - cy;
      // Screen y points down here, so growing atan2 turns clockwise on screen.
      float turn = clockwise ? std::atan2(py, px) - start : start - std::atan2(py, px);
      // The difference can be as low as minus one turn, so two turns are added before fmod, which
      // would keep a negative sign; the result lies from 0 up to one turn.
      turn = std::fmod(turn + 2 * TWO_PI, TWO_PI);
      // Angle left times radius is the arc length in pixels to the sweep's end, so the soft edge
      // is equally wide at every radius. A pixel 10 from the centre and 0.02 radians past the end
      // gets -0.2 + 0.5 = 0.3.
      float coverage = std::clamp((end - turn) * std::hypot(px, py) + 0.5f, 0.f, 1.f);
      if (coverage <= 0) continue;
      Color c = Pixels::Get(base.surface(), x, y);
      c.a *= coverage;
      Pixels::Set(out, x, y, c);
    }
  }
  return std::make_shared<Sprite>(out);
}
}  // namespace

const std::shared_ptr<Sprite>& Image::Source() const { return sprite ? sprite : Sprite::White(); }

void Image::SetNativeSize() {
  if (sprite) transform().SetSize({static_cast<float>(sprite->width()), static_cast<float>(sprite->height())});
}

Rect Image::DrawnRect() const {
  Rect r = transform().rect();
  // Guards the divisions below; an empty rectangle or sprite has no usable shape.
  if (!preserveAspect || !sprite || sprite->width() <= 0 || sprite->height() <= 0 || r.w <= 0 || r.h <= 0) return r;
  float aspect = static_cast<float>(sprite->width()) / sprite->height();
  Vec2 c = r.Center();
  // Wider than the sprite's shape: keep the height and trim the sides. A 200x100 sprite in a
  // 300x100 rectangle has aspect 2 against 3, so it is drawn 200 wide, 50 in from the left.
  if (r.w / r.h > aspect) {
    float w = r.h * aspect;
    return {c.x - w * 0.5f, r.y, w, r.h};
  }
  float h = r.w / aspect;
  return {r.x, c.y - h * 0.5f, r.w, h};
}

// Cuts rectangle and sprite by the same fraction, so the picture is uncovered rather than
// squeezed. An origin that does not belong to the method acts as Bottom or Left.
Image::Piece Image::LinearFill() const {
  Rect r = DrawnRect();
  SpriteRegion whole = SpriteRegion::Whole(*Source());
  float t = std::clamp(fillAmount, 0.f, 1.f);
  if (fillMethod == FillMethod::Vertical) {
    float h = r.h * t, sh = whole.h * t;
    if (fillOrigin == FillOrigin::Top) return {{r.x, r.y + r.h - h, r.w, h}, {0, 0, whole.w, sh}};
    // The bottom of the picture is the last sprite rows: at 0.25, a sprite of 40 rows shows rows
    // 30 to 40.
    return {{r.x, r.y, r.w, h}, {0, whole.h - sh, whole.w, sh}};
  }
  float w = r.w * t, sw = whole.w * t;
  if (fillOrigin == FillOrigin::Right) return {{r.x + r.w - w, r.y, w, r.h}, {whole.w - sw, 0, sw, whole.h}};
  return {{r.x, r.y, w, r.h}, {0, 0, sw, whole.h}};
}

const std::shared_ptr<Sprite>& Image::RadialSprite() {
  // The white block is too small to carry a smooth sweep edge; a flat radial fill masks this.
  static const std::shared_ptr<Sprite> flat = Sprite::RoundedRect(256, 256, 0, Color::White());
  const auto& base = sprite ? sprite : flat;
  // Rounding the amount keeps a running timer from masking a new picture for tiny changes: 0.5004
  // and 0.4996 both give 500. Whatever MaskRadial depends on must be part of this key.
  RadialKey key{base->id(), static_cast<int>(std::lround(std::clamp(fillAmount, 0.f, 1.f) * RADIAL_STEPS)),
                fillOrigin, fillClockwise};
  // A null picture is tried again on the next call even if the key is unchanged.
  if (!(key == radialKey_) || !radial_) {
    radialKey_ = key;
    radial_ = MaskRadial(*base, static_cast<float>(key.amount) / RADIAL_STEPS, fillOrigin, fillClockwise);
  }
  return radial_;
}

std::vector<Image::Piece> Image::SlicedPieces() const {
  const auto& s = Source();
  Rect r = transform().rect();
  Sprite::Border b = s->border;
  // Copied to floats because only the sizes on screen shrink; the sprite is still cut at its full
  // borders.
  float l = b.left, rt = b.right, bt = b.bottom, tp = b.top;
  // Corners shrink together when the rectangle is smaller than they are.
  float shrink = std::min({1.f, l + rt > 0 ? r.w / (l + rt) : 1.f, bt + tp > 0 ? r.h / (bt + tp) : 1.f});
  // One factor for both axes keeps the corners' proportions. Borders of 20 and 20 in a width of 30
  // give 0.75, so each becomes 15 and the middle column vanishes.
  l *= shrink; rt *= shrink; bt *= shrink; tp *= shrink;
  float W = s->width(), H = s->height();
  float xs[4] = {r.x, r.x + l, r.x + r.w - rt, r.x + r.w};
  float us[4] = {0, static_cast<float>(b.left), W - b.right, W};
  float ys[4] = {r.y, r.y + bt, r.y + r.h - tp, r.y + r.h};  // bottom up
  float vs[4] = {H, H - b.bottom, static_cast<float>(b.top), 0};  // sprite rows, top down
  std::vector<Piece> pieces;
  // Empty cells are skipped on either side, so a sprite without borders yields a single piece.
  // `vs` falls as `ys` rises, which is why a region's top is `vs[j + 1]`.
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j] && us[i + 1] > us[i] && vs[j] > vs[j + 1])
        pieces.push_back({{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]},
                          {us[i], vs[j + 1], us[i + 1] - us[i], vs[j] - vs[j + 1]}});
  return pieces;
}

const std::shared_ptr<Sprite>& Image::BakedSlices(float scale) {
  Rect r = transform().rect();
  // Sized in output pixels, and at least 1 by 1 so there is a surface to paint on.
  BakeKey key{Source()->id(), std::max(1, static_cast<int>(std::lround(r.w * scale))),
              std::max(1, static_cast<int>(std::lround(r.h * scale)))};
  if (baked_ && key == bakeKey_) return baked_;
  bakeKey_ = key;
  // Dropped before the new surface is made, so a failure returns null and not a picture of the old
  // size.
  baked_.reset();
  SDL_Surface* out = Pixels::NewSurface(key.width, key.height);
  if (!out) return baked_;
  // Taken from the rounded size, so the outer edges land exactly on the surface's edges.
  float kx = key.width / r.w, ky = key.height / r.h;
  for (const Piece& p : SlicedPieces()) {
    // Edges are rounded, not widths, so neighbours meet at the same pixel: at 1.5 a cut 15 from
    // the left becomes 23 for both.
    int x0 = static_cast<int>(std::lround((p.local.x - r.x) * kx));
    int x1 = static_cast<int>(std::lround((p.local.x + p.local.w - r.x) * kx));
    int y0 = static_cast<int>(std::lround((r.y + r.h - p.local.y - p.local.h) * ky));
    int y1 = static_cast<int>(std::lround((r.y + r.h - p.local.y) * ky));
    SDL_Rect src{static_cast<int>(p.region.x), static_cast<int>(p.region.y), static_cast<int>(p.region.w),
                 static_cast<int>(p.region.h)};
    SDL_Rect dst{x0, y0, x1 - x0, y1 - y0};
    if (dst.w > 0 && dst.h > 0) SDL_SoftStretchLinear(Source()->surface(), &src, out, &dst);
  }
  baked_ = std::make_shared<Sprite>(out);
  return baked_;
}

void Image::DrawSliced(Painter& painter, const Affine& m, Color color) {
  // No turn or skew (b and c near zero) and no mirroring (a and d positive).
  bool upright = std::abs(m.b) < 1e-4f && std::abs(m.c) < 1e-4f && m.a > 0 && m.d > 0;
  if (!upright) {
    if (const auto& baked = BakedSlices(painter.scale()))
      painter.Draw(baked, m, transform().rect(), SpriteRegion::Whole(*baked), color);
    return;
  }
  for (const Piece& p : SlicedPieces()) painter.Draw(Source(), m, p.local, p.region, color);
}

void Image::Draw(Painter& painter, float alpha) {
  Color c = DrawColor(alpha);
  const Affine m = transform().localToWorld();  // once, however many pieces are drawn
  switch (type) {
    case ImageType::Simple:
      painter.Draw(Source(), m, DrawnRect(), SpriteRegion::Whole(*Source()), c);
      break;
    case ImageType::Sliced:
      DrawSliced(painter, m, c);
      break;
    case ImageType::Filled:
      // Also keeps the softened edge in MaskRadial from leaving a faint line at the origin when
      // nothing is filled.
      if (fillAmount <= 0) break;
      if (fillMethod == FillMethod::Radial360) {
        if (const auto& radial = RadialSprite()) painter.Draw(radial, m, DrawnRect(), SpriteRegion::Whole(*radial), c);
      } else {
        Piece p = LinearFill();
        painter.Draw(Source(), m, p.local, p.region, c);
      }
      break;
  }
}

}  // namespace engine
