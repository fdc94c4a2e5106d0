#pragma once
// A picture the UI draws: an ARGB surface shared by every image that shows it. Sprites are made
// procedurally (anti-aliased shapes, gradients, glows) or loaded from PNG files, and never change
// once made, so the renderer can keep one texture per sprite. A sprite with a border can be
// drawn nine-sliced: its corners keep their size while the middle stretches. A made sprite is
// painted when its pixels are first asked for: a run that never draws it (headless play, a
// simulation) never pays for the painting.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/Math.h"

struct SDL_Surface;

namespace engine {

// Nine-slice insets in sprite pixels.
struct SpriteBorder {
  int left = 0, bottom = 0, right = 0, top = 0;
};

class Sprite {
 public:
  using Border = SpriteBorder;

  // Takes ownership of an ARGB8888 surface.
  explicit Sprite(SDL_Surface* surface, Border border = {});
  // A `width` × `height` picture that `paint` makes (an ARGB8888 surface of that size, owned by
  // the sprite from then on) the first time its pixels are asked for.
  Sprite(int width, int height, std::function<SDL_Surface*()> paint, Border border = {});
  ~Sprite();
  Sprite(const Sprite&) = delete;
  Sprite& operator=(const Sprite&) = delete;

  // A PNG (or any format SDL_image reads); null and a log line when it cannot be read.
  static std::shared_ptr<Sprite> Load(const std::string& path);
  // A filled rounded rectangle with an optional border of `borderWidth` pixels inside its edge;
  // its nine-slice border covers the corners.
  static std::shared_ptr<Sprite> RoundedRect(int width, int height, float radius, Color fill,
                                             float borderWidth = 0, Color borderColor = Color::Clear());
  static std::shared_ptr<Sprite> Ellipse(int width, int height, Color fill, float borderWidth = 0,
                                         Color borderColor = Color::Clear());
  // Top to bottom, with optionally rounded corners.
  static std::shared_ptr<Sprite> VerticalGradient(int width, int height, Color top, Color bottom,
                                                  float radius = 0);
  static std::shared_ptr<Sprite> Star(int size, Color fill, int points = 5, float innerRatio = 0.45f);
  // A soft round light: `centre` at the middle fading smoothly to transparent at the edge.
  static std::shared_ptr<Sprite> Glow(int size, Color centre);
  // A white pixel block: what an image without a sprite shows, tinted by its colour.
  static const std::shared_ptr<Sprite>& White();

  SDL_Surface* surface() const;  // painted on first asking
  int width() const { return width_; }
  int height() const { return height_; }
  uint64_t id() const { return id_; }
  // No pixel lets anything under it show through (worked out once, on first asking).
  bool opaque() const;
  Border border;

 private:
  mutable SDL_Surface* surface_;
  mutable std::function<SDL_Surface*()> paint_;
  mutable std::once_flag painted_;
  int width_, height_;
  uint64_t id_;
  mutable int opaque_ = -1;  // unknown until asked
};

}  // namespace engine
