/*
 * Turns recorded draws into places on the output and compares draws and whole frames. PlaceOn maps
 * a draw's rectangle through its transform to a centre, size and angle; from these Bounds takes a
 * roomy box that holds at any angle, while Snapped ignores the angle and so suits upright draws
 * only.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/Sprite.h"

namespace engine {

SpriteRegion SpriteRegion::Whole(const Sprite& sprite) {
  return {0, 0, static_cast<float>(sprite.width()), static_cast<float>(sprite.height())};
}

PixelRect PixelRect::Union(const PixelRect& o) const {
  // An empty rectangle adds nothing; without this test a default one would stretch the union to
  // the origin.
  if (empty()) return o;
  if (o.empty()) return *this;
  const int left = std::min(x, o.x), top = std::min(y, o.y);
  return {left, top, std::max(x + w, o.x + o.w) - left, std::max(y + h, o.y + o.h) - top};
}

PixelRect PixelRect::Intersection(const PixelRect& o) const {
  const int left = std::max(x, o.x), top = std::max(y, o.y);
  const int right = std::min(x + w, o.x + o.w), bottom = std::min(y + h, o.y + o.h);
  // Rectangles that only share an edge have no common pixel: spans 0 to 10 and 10 to 20 give left
  // = right = 10.
  if (right <= left || bottom <= top) return {};
  return {left, top, right - left, bottom - top};
}

bool OutputPlacement::upright() const { return std::abs(degrees) < 0.01f && !mirrored; }

PixelRect OutputPlacement::Bounds() const {
  const float radians = degrees * std::numbers::pi_v<float> / 180;
  const float cos = std::abs(std::cos(radians)), sin = std::abs(std::sin(radians));
  // Half the sides of the upright box around the turned rectangle: 100 × 20 turned by 90 degrees
  // gives 10 and 50.
  const float halfW = 0.5f * (size.x * cos + size.y * sin), halfH = 0.5f * (size.x * sin + size.y * cos);
  // Two pixels of margin: edges snap to whole pixels, and filtering blends one pixel beyond.
  const int left = static_cast<int>(std::floor(centre.x - halfW)) - 2;
  const int top = static_cast<int>(std::floor(centre.y - halfH)) - 2;
  const int right = static_cast<int>(std::ceil(centre.x + halfW)) + 2;
  const int bottom = static_cast<int>(std::ceil(centre.y + halfH)) + 2;
  return {left, top, right - left, bottom - top};
}

PixelRect OutputPlacement::Snapped() const {
  // Each edge is rounded by itself, not the width, so neighbours round their shared edge alike.
  // Pieces from 0 to 10.4 and from 10.4 to 20.8 become 0 to 10 and 10 to 21.
  const int left = static_cast<int>(std::round(centre.x - size.x * 0.5f));
  const int top = static_cast<int>(std::round(centre.y - size.y * 0.5f));
  return {left, top, static_cast<int>(std::round(centre.x - size.x * 0.5f + size.x)) - left,
          static_cast<int>(std::round(centre.y - size.y * 0.5f + size.y)) - top};
}

bool DrawCommand::Covers(const OutputPlacement& place) const {
  // The alpha limit is the point from which it rounds to the full byte, 255.
  return place.upright() && color.a >= 254.5f / 255 && sprite && sprite->opaque();
}

OutputPlacement DrawCommand::PlaceOn(float scale, int width, int height) const {
  const Affine& m = toWorld;
  // The rectangle's axes on screen: their lengths are the drawn size, the first one's direction
  // the rotation; a mirrored transform flips the picture.
  OutputPlacement p;
  p.size = {std::hypot(m.a, m.b) * local.w * scale, std::hypot(m.c, m.d) * local.h * scale};
  p.degrees = std::atan2(m.b, m.a) * 180 / std::numbers::pi_v<float>;
  // A negative determinant means a mirror. With a = -1 and d = 1 the angle is 180 degrees, and
  // that turn plus the vertical flip makes a left-right mirror.
  p.mirrored = m.a * m.d - m.b * m.c < 0;
  const Vec2 world = m.Apply(local.Center());
  // The reference origin lies at the output's centre with y up, hence the minus: at height 1000
  // and scale 0.5, a world y of 100 lands on row 450.
  p.centre = {width * 0.5f + world.x * scale, height * 0.5f - world.y * scale};
  return p;
}

namespace {
bool Same(const Affine& a, const Affine& b) {
  return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty;
}
bool Same(const Rect& a, const Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }
}  // namespace

bool DrawCommand::SamePicture(const DrawCommand& o) const {
  // Sprites are compared by id, with 0 for none; the numbers are compared exactly, so the
  // slightest move counts as a change.
  const uint64_t mine = sprite ? sprite->id() : 0, theirs = o.sprite ? o.sprite->id() : 0;
  return mine == theirs && Same(toWorld, o.toWorld) && Same(local, o.local) && region == o.region && color == o.color;
}

bool DrawList::SamePicture(const DrawList& o) const {
  return width == o.width && height == o.height && background == o.background && letterbox == o.letterbox &&
         std::equal(commands.begin(), commands.end(), o.commands.begin(), o.commands.end(),
                    [](const DrawCommand& a, const DrawCommand& b) { return a.SamePicture(b); });
}

}  // namespace engine
