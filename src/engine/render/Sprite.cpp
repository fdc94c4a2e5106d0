#include "engine/render/Sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/ImageLibrary.h"
#include "engine/render/Pixels.h"

namespace engine {

namespace {
// Ids are not reused, so a texture cached under one cannot be taken for that of a later sprite,
// even one at the same address. Being atomic, the counter gives distinct ids across threads.
std::atomic<uint64_t> nextId{1};

float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

// Every shape is written as a signed distance (pixels, negative inside) sampled at pixel centres;
// half a pixel either side of the edge becomes partial coverage, which is the anti-aliasing.
// The shape is painted when the sprite's pixels are first asked for.
std::shared_ptr<Sprite> Paint(int w, int h, std::function<Color(float x, float y)> shade, Sprite::Border border = {}) {
  // As the surface will be: at least a pixel each way.
  return std::make_shared<Sprite>(
      std::max(w, 1), std::max(h, 1),
      [w, h, shade = std::move(shade)]() -> SDL_Surface* {
        SDL_Surface* s = Pixels::NewSurface(w, h);
        if (!s) return nullptr;
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) Pixels::Set(s, x, y, shade(x + 0.5f, y + 0.5f));
        return s;
      },
      border);
}

// Colour at signed distance d of a filled shape with an optional border band inside its edge.
Color ShadeFilled(float d, Color fill, float borderWidth, Color borderColor) {
  // Coverage is 1 from half a pixel inside the edge, 0.5 on it and 0 from half a pixel outside.
  float outer = Clamp01(0.5f - d);
  // Transparent pixels keep the edge's colour, so smoothing while scaling blends no black in.
  Color edge = borderWidth > 0 ? borderColor : fill;
  if (outer <= 0) return {edge.r, edge.g, edge.b, 0};
  if (borderWidth <= 0) return {fill.r, fill.g, fill.b, fill.a * outer};
  // The fill's share past the border band. With a border of 2, d = -1 gives 0 (all border), d = -2
  // gives 0.5 and d = -2.5 gives 1 (all fill).
  float inner = Clamp01(0.5f - (d + borderWidth));
  float a = fill.a * inner + borderColor.a * (1 - inner);
  if (a <= 0) return {edge.r, edge.g, edge.b, 0};
  // Weighting by alpha and dividing by the sum keeps the colour unpremultiplied: a fully clear
  // border does not darken the fill beside it. The check above keeps the divisor over zero.
  auto mix = [&](float f, float b) { return (f * fill.a * inner + b * borderColor.a * (1 - inner)) / a; };
  return {mix(fill.r, borderColor.r), mix(fill.g, borderColor.g), mix(fill.b, borderColor.b), a * outer};
}

float RoundedRectDistance(float x, float y, float w, float h, float radius) {
  // A radius over half the shorter side would make the corners overlap: 30 on a 100 × 40 shape
  // becomes 20, giving round ends.
  radius = std::min({radius, w * 0.5f, h * 0.5f});
  // Symmetry folds the point into one quadrant, measured from the corner circle's centre. For 100
  // × 40 with radius 10, the point (50, 0) gives qx = -40, qy = 10 and distance 0; the middle
  // gives -20.
  float qx = std::abs(x - w * 0.5f) - (w * 0.5f - radius);
  float qy = std::abs(y - h * 0.5f) - (h * 0.5f - radius);
  float outside = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f));
  return outside + std::min(std::max(qx, qy), 0.f) - radius;
}

float EllipseDistance(float x, float y, float rx, float ry) {
  float px = x - rx, py = y - ry;
  float k0 = std::hypot(px / rx, py / ry);
  float k1 = std::hypot(px / (rx * rx), py / (ry * ry));
  // Only the centre gets here, where the division below would be by zero; the nearest edge is the
  // shorter radius away.
  if (k1 == 0) return -std::min(rx, ry);
  // Exact for a circle, where it reduces to the distance from the centre less the radius;
  // otherwise an estimate that is closest near the edge.
  return k0 * (k0 - 1) / k1;
}

float PolygonDistance(float x, float y, const std::vector<Vec2>& poly) {
  float best = 1e9f;
  bool inside = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    Vec2 a = poly[j], b = poly[i], e = b - a, p{x - a.x, y - a.y};
    float t = Clamp01((p.x * e.x + p.y * e.y) / (e.x * e.x + e.y * e.y));
    best = std::min(best, (p - e * t).Length());
    // Each edge crossed by a ray to the right flips the side. The uneven comparison counts a
    // shared corner once and skips level edges, which would divide by zero.
    if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) / (b.y - a.y) * e.x) inside = !inside;
  }
  return inside ? -best : best;
}

// The nine-slice border of a rounded shape: its corners and bands stay unstretched. At least
// one row and column stay between the corners, so a pill drawn taller than its picture has
// a middle to stretch.
Sprite::Border CornerBorder(int w, int h, float radius, float borderWidth) {
  // Radius 12 on 64 × 64 gives insets of 13; radius 32 would give 33 but is held to 31, leaving
  // two pixels to stretch.
  int inset = std::min(static_cast<int>(std::ceil(std::max(radius, borderWidth))) + 1, (std::min(w, h) - 1) / 2);
  return {inset, inset, inset, inset};
}
}  // namespace

Sprite::Sprite(SDL_Surface* surface, Border b)
    : border(b), surface_(surface), width_(surface ? surface->w : 0), height_(surface ? surface->h : 0), id_(nextId++) {}

Sprite::Sprite(int width, int height, std::function<SDL_Surface*()> paint, Border b)
    : border(b), surface_(nullptr), paint_(std::move(paint)), width_(width), height_(height), id_(nextId++) {}

Sprite::~Sprite() { SDL_FreeSurface(surface_); }

SDL_Surface* Sprite::surface() const {
  if (paint_)
    std::call_once(painted_, [this] {
      surface_ = paint_();
      paint_ = nullptr;  // what it held (the shape's recipe) is not needed again
    });
  return surface_;
}

bool Sprite::opaque() const {
  if (opaque_ < 0) {
    SDL_Surface* pixels = surface();
    opaque_ = pixels != nullptr;
    for (int y = 0; opaque_ && pixels && y < pixels->h; ++y)
      for (int x = 0; x < pixels->w; ++x)
        if (Pixels::Get(pixels, x, y).a < 1) {
          opaque_ = 0;
          break;
        }
  }
  return opaque_ == 1;
}


std::shared_ptr<Sprite> Sprite::Load(const std::string& path) {
  const ImageLibrary* image = ImageLibrary::Get();
  SDL_Surface* s = image ? Pixels::ToArgb(image->Load(path.c_str())) : nullptr;
  if (!s) {
    Log::Error("picture {} could not be loaded: {}", path, IMG_GetError());
    return nullptr;
  }
  return std::make_shared<Sprite>(s);
}


std::shared_ptr<Sprite> Sprite::RoundedRect(int w, int h, float radius, Color fill, float borderWidth,
                                            Color borderColor) {
  return Paint(
      w, h,
      [=](float x, float y) {
        return ShadeFilled(RoundedRectDistance(x, y, w, h, radius), fill, borderWidth, borderColor);
      },
      CornerBorder(w, h, radius, borderWidth));
}

std::shared_ptr<Sprite> Sprite::Ellipse(int w, int h, Color fill, float borderWidth, Color borderColor) {
  return Paint(w, h, [=](float x, float y) {
    return ShadeFilled(EllipseDistance(x, y, w * 0.5f, h * 0.5f), fill, borderWidth, borderColor);
  });
}

std::shared_ptr<Sprite> Sprite::VerticalGradient(int w, int h, Color top, Color bottom, float radius) {
  return Paint(
      w, h,
      [=](float x, float y) {
        // Pixel centres run from 0.5 to h - 0.5, so the first row is exactly `top` and the last
        // exactly `bottom`. A single row takes `top`.
        float t = h > 1 ? Clamp01((y - 0.5f) / (h - 1)) : 0;
        Color c{Lerp(top.r, bottom.r, t), Lerp(top.g, bottom.g, t), Lerp(top.b, bottom.b, t), Lerp(top.a, bottom.a, t)};
        if (radius > 0) c.a *= Clamp01(0.5f - RoundedRectDistance(x, y, w, h, radius));
        return c;
      },
      radius > 0 ? CornerBorder(w, h, radius, 0) : Sprite::Border{});
}

std::shared_ptr<Sprite> Sprite::Star(int size, Color fill, int points, float innerRatio) {
  points = std::max(points, 3);
  // The one-pixel margin leaves room for the smoothed tips: size 64 gives an outer radius of 31.
  float outer = size * 0.5f - 1, inner = outer * innerRatio, c = size * 0.5f;
  std::vector<Vec2> poly;
  for (int i = 0; i < points * 2; ++i) {
    // Starts straight up and alternates tips and notches, 36 degrees apart for five points.
    // Subtracting the sine below accounts for y pointing down.
    float angle = std::numbers::pi_v<float> * (0.5f + static_cast<float>(i) / points);
    float r = i % 2 ? inner : outer;
    poly.push_back({c + r * std::cos(angle), c - r * std::sin(angle)});
  }
  return Paint(size, size, [=](float x, float y) {
    return ShadeFilled(PolygonDistance(x, y, poly), fill, 0, Color::Clear());
  });
}

std::shared_ptr<Sprite> Sprite::Glow(int size, Color centre) {
  float r = size * 0.5f;
  return Paint(size, size, [=](float x, float y) {
    float t = Clamp01(std::hypot(x - r, y - r) / r);
    // Falls to 0.5625 halfway out and flattens towards the rim, so no ring shows where the light
    // ends.
    float fall = (1 - t * t) * (1 - t * t);
    return Color{centre.r, centre.g, centre.b, centre.a * fall};
  });
}

const std::shared_ptr<Sprite>& Sprite::White() {
  static const std::shared_ptr<Sprite> white = Paint(8, 8, [](float, float) { return Color::White(); });
  return white;
}

}  // namespace engine
