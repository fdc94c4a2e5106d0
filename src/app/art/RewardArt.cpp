/*
 * Composes each reward picture from simple shapes stacked back to front, each at its own pixel
 * offset. The recipes run once, on the first request, while the stacking itself waits until the
 * sprite is first drawn. Afterwards all callers share the same sprite.
 */
#include "app/art/RewardArt.h"

#include <SDL.h>

#include <initializer_list>
#include <vector>

#include "engine/render/Pixels.h"

namespace {
using engine::Color;
using engine::Sprite;

// Shares ownership of its shape, which keeps the shape alive until the deferred painting.
struct Layer {
  std::shared_ptr<Sprite> shape;
  int x, y;  // top-left corner in the picture
};

// Layered when first drawn, as its layers are painted.
std::shared_ptr<Sprite> Compose(int w, int h, std::initializer_list<Layer> layers) {
  // The list is copied into a vector because an initializer_list's array does not outlive the
  // call, while this lambda runs later.
  return std::make_shared<Sprite>(w, h, [w, h, layers = std::vector<Layer>(layers)]() -> SDL_Surface* {
    SDL_Surface* surface = engine::Pixels::NewSurface(w, h);
    if (!surface) return nullptr;
    for (const Layer& l : layers) engine::Pixels::BlendOver(surface, l.shape->surface(), l.x, l.y);
    return surface;
  });
}

std::shared_ptr<Sprite> MakeGift() {
  const Color red = Color::Rgb(239, 68, 92), deep = Color::Rgb(183, 28, 60), gold = Color::Rgb(255, 213, 79);
  const Color rim = Color::Rgb(255, 160, 0), shadow(0, 0, 0, 0.25f);
  // Later entries cover earlier ones. The ribbon follows box and lid so that it crosses both, and
  // the knot comes last to hide the gap between the loops, which end at 78 and start again at 82.
  return Compose(160, 160, {
      {Sprite::Ellipse(120, 22, shadow), 20, 136},
      {Sprite::Ellipse(46, 40, gold, 4, rim), 32, 10},    // bow, left loop
      {Sprite::Ellipse(46, 40, gold, 4, rim), 82, 10},    // bow, right loop
      {Sprite::RoundedRect(112, 84, 14, red, 4, deep), 24, 64},  // box
      {Sprite::RoundedRect(134, 34, 12, red, 4, deep), 13, 42},  // lid
      {Sprite::RoundedRect(26, 120, 6, gold, 3, rim), 67, 28},   // ribbon
      {Sprite::RoundedRect(90, 10, 5, Color(1, 1, 1, 0.3f)), 26, 48},
      {Sprite::Ellipse(26, 26, gold, 3, rim), 67, 24},    // knot
  });
}

std::shared_ptr<Sprite> MakeGem() {
  const Color shadow(0, 0, 0, 0.25f);
  // With an inner ratio of 0.707 the four inner corners fall on the straight lines between the
  // points, so the star becomes a diamond; 0.45 pinches the last one into a sparkle.
  return Compose(120, 120, {
      {Sprite::Star(112, shadow, 4, 0.707f), 4, 8},
      {Sprite::Star(112, Color::Rgb(0, 151, 200), 4, 0.707f), 4, 2},
      {Sprite::Star(84, Color::Rgb(77, 208, 225), 4, 0.707f), 18, 16},
      {Sprite::Star(36, Color(1, 1, 1, 0.8f), 4, 0.45f), 30, 26},
  });
}

std::shared_ptr<Sprite> MakeCoin() {
  return Compose(120, 120, {
      {Sprite::Ellipse(112, 112, Color(0, 0, 0, 0.25f)), 4, 8},
      {Sprite::Ellipse(112, 112, Color::Rgb(67, 160, 71), 6, Color::Rgb(27, 94, 32)), 4, 2},
      {Sprite::Ellipse(80, 80, Color::Rgb(102, 187, 106)), 20, 18},
  });
}
}  // namespace

// The reference stays valid for the run, and a change to the sprite would show wherever it is
// used.
const std::shared_ptr<Sprite>& RewardArt::Gift() {
  static const auto sprite = MakeGift();
  return sprite;
}

const std::shared_ptr<Sprite>& RewardArt::Gem() {
  static const auto sprite = MakeGem();
  return sprite;
}

const std::shared_ptr<Sprite>& RewardArt::Coin() {
  static const auto sprite = MakeCoin();
  return sprite;
}
