#include "app/art/IconArt.h"

#include <SDL.h>

#include "app/art/DiceArt.h"
#include "engine/render/Pixels.h"

using engine::Color;
using engine::Pixels;
using engine::Sprite;

namespace {
constexpr int kGolden = DiceArt::kLevels - 1;
// Shares of the icon's side: the die (its painted square, shadow included, stays inside the
// safe circle), the rounded icon's corners, and the lights behind the die.
constexpr float kDie = 0.6f, kCorner = 0.22f, kSkyLight = 1.f, kDieLight = 0.95f;

void Layer(SDL_Surface* icon, const std::shared_ptr<Sprite>& sprite, float centreX, float centreY) {
  Pixels::BlendOver(icon, sprite->surface(), static_cast<int>(centreX - sprite->width() / 2.f + 0.5f),
                    static_cast<int>(centreY - sprite->height() / 2.f + 0.5f));
}
}  // namespace

SDL_Surface* IconArt::Paint(int size, Shape shape) {
  SDL_Surface* icon = Pixels::NewSurface(size, size);
  if (!icon) return nullptr;
  const float mid = size / 2.f;
  Layer(icon, Sprite::VerticalGradient(size, size, kSkyTop, kSkyBottom, shape == Shape::Rounded ? size * kCorner : 0),
        mid, mid);
  // The menus' violet light and the logo's golden glow, both round and inside the icon's square,
  // so a rounded icon's corners stay clear.
  Layer(icon, Sprite::Glow(static_cast<int>(size * kSkyLight), Color(0.75f, 0.55f, 1, 0.35f)), mid, mid);
  Layer(icon, Sprite::Glow(static_cast<int>(size * kDieLight), Color(1, 0.85f, 0.4f, 0.55f)), mid, mid);
  const int die = static_cast<int>(size * kDie);
  SDL_Surface* face = DiceArt::Paint(kGolden, die).ToSurface();
  Pixels::BlendOver(icon, face, (size - die) / 2, (size - die) / 2);
  SDL_FreeSurface(face);
  return icon;
}
