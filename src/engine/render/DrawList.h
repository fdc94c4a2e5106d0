#pragma once
// One frame's picture as the list of sprite draws that make it, recorded by the Painter and
// played onto an SDL renderer by a Rasterizer. Sprites never change once made, so two lists
// with the same draws of the same sprites give the same picture: that is how a frame that
// changed nothing is known, and not drawn again.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/RectTransform.h"

namespace engine {

class Sprite;

// A part of a sprite in its pixels, origin top-left, y down.
struct SpriteRegion {
  float x = 0, y = 0, w = 0, h = 0;
  static SpriteRegion Whole(const Sprite& sprite);
  bool operator==(const SpriteRegion&) const = default;
};

// A rectangle of output pixels, origin top-left, y down.
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool empty() const { return w <= 0 || h <= 0; }
  int64_t area() const { return empty() ? 0 : int64_t{w} * h; }
  bool Touches(const PixelRect& o) const { return x <= o.x + o.w && o.x <= x + w && y <= o.y + o.h && o.y <= y + h; }
  PixelRect Union(const PixelRect& o) const;
  PixelRect Intersection(const PixelRect& o) const;
  bool operator==(const PixelRect&) const = default;
};

// Where a draw lands on an output of `width` × `height` pixels at `scale` output pixels per
// reference pixel: a `size` rectangle around `centre`, turned clockwise by `degrees` on screen
// (y down), flipped vertically when the transform mirrors.
struct OutputPlacement {
  Vec2 centre;
  Vec2 size;
  float degrees = 0;
  bool mirrored = false;
  bool upright() const;
  // The pixels the draw can touch, edges blended by filtering included.
  PixelRect Bounds() const;
  // An upright draw's pixels: its edges snapped to whole pixels, so that pieces that meet (the
  // nine parts of a sliced panel) neither overlap nor leave a gap between them.
  PixelRect Snapped() const;
};

// `region` of the sprite drawn into `local` (a rectangle in rect space, y up) mapped to the
// reference surface by `toWorld`, tinted by `color`.
struct DrawCommand {
  std::shared_ptr<Sprite> sprite;
  Affine toWorld;
  Rect local;
  SpriteRegion region;
  Color color;
  bool SamePicture(const DrawCommand& other) const;
  OutputPlacement PlaceOn(float scale, int width, int height) const;
  // Whether the draw, placed so, paints every pixel of its snapped rectangle opaque: an opaque
  // picture, upright, at full alpha.
  bool Covers(const OutputPlacement& place) const;
};

struct DrawList {
  int width = 0, height = 0;  // output pixels
  Color background = Color::Black();  // the reference surface under everything
  Color letterbox = Color::Black();   // the bars beside it
  std::vector<DrawCommand> commands;
  bool SamePicture(const DrawList& other) const;
};

}  // namespace engine
