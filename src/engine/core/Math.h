/*
 * Plain float arithmetic without range checks: dividing by zero gives infinities or NaN, and the
 * rectangle tests expect a width and height of zero or more.
 */
#pragma once
// Small value types shared by the whole platform layer: 2D vectors, rectangles and colours.
#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  // Exact comparison of floats, with no tolerance for rounding.
  constexpr bool operator==(const Vec2&) const = default;
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  float Length() const { return std::sqrt(x * x + y * y); }
};

inline Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }

// Axis-aligned rectangle by its lower-left corner and size (y grows upwards).
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  // Edges count as inside: with x = 0 and w = 10, a point at x = 10 is contained.
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  bool Overlaps(const Rect& o) const {
    // Strict comparisons, so rectangles that only share an edge do not overlap: one spanning 0 to
    // 10 misses one starting at 10.
    return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
  }
  Vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Color Rgb(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    // Maps 0..255 onto 0..1, so 51 becomes 0.2.
    return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
  }
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

}  // namespace engine
