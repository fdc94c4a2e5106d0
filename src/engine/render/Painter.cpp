#include "engine/render/Painter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Log.h"
#include "engine/render/Pixels.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Screen.h"
#include "engine/render/Sprite.h"

namespace engine {

SpriteRegion SpriteRegion::Whole(const Sprite& sprite) {
  return {0, 0, static_cast<float>(sprite.width()), static_cast<float>(sprite.height())};
}

Painter::Painter(SDL_Renderer* renderer) : renderer_(renderer) {}

Painter::~Painter() {
  for (auto& [id, cached] : textures_) SDL_DestroyTexture(cached.texture);
  for (auto& [key, scaled] : scaled_) SDL_DestroyTexture(scaled.texture);
}

void Painter::Begin(int w, int h) {
  width_ = w;
  height_ = h;
  scale_ = std::min(w / Screen::kReferenceWidth, h / Screen::kReferenceHeight);
}

void Painter::End() {
  std::erase_if(textures_, [](auto& entry) {
    if (!entry.second.sprite.expired()) return false;
    SDL_DestroyTexture(entry.second.texture);
    return true;
  });
  // Only what this frame drew stays scaled, so a size tween leaves nothing behind.
  std::erase_if(scaled_, [this](auto& entry) {
    if (entry.second.frame == frame_) return false;
    SDL_DestroyTexture(entry.second.texture);
    return true;
  });
  ++frame_;
}

size_t Painter::ScaledKeyHash::operator()(const ScaledKey& k) const {
  size_t h = std::hash<uint64_t>{}(k.sprite);
  for (int v : {k.x, k.y, k.w, k.h, k.width, k.height}) h = h * 1000003 ^ static_cast<uint32_t>(v);
  return h;
}

SDL_Texture* Painter::ScaledTextureFor(const std::shared_ptr<Sprite>& sprite, const SDL_Rect& src, int w, int h) {
  ScaledKey key{sprite->id(), src.x, src.y, src.w, src.h, w, h};
  auto it = scaled_.find(key);
  if (it != scaled_.end()) {
    it->second.frame = frame_;
    return it->second.texture;
  }
  SDL_Surface* stretched = Pixels::NewSurface(w, h);
  if (!stretched) return nullptr;
  SDL_Texture* texture = nullptr;
  if (SDL_SoftStretchLinear(sprite->surface(), &src, stretched, nullptr) == 0)
    texture = SDL_CreateTextureFromSurface(renderer_, stretched);
  SDL_FreeSurface(stretched);
  if (!texture) return nullptr;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  scaled_[key] = {texture, frame_};
  return texture;
}

Vec2 Painter::ToOutput(Vec2 ref) const { return {width_ * 0.5f + ref.x * scale_, height_ * 0.5f - ref.y * scale_}; }

SDL_Texture* Painter::TextureFor(const std::shared_ptr<Sprite>& sprite) {
  auto it = textures_.find(sprite->id());
  if (it != textures_.end()) return it->second.texture;
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, sprite->surface());
  if (!texture) {
    Log::Error("texture for a {}x{} sprite could not be made: {}", sprite->width(), sprite->height(), SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  textures_[sprite->id()] = {sprite, texture};
  return texture;
}

void Painter::Draw(const std::shared_ptr<Sprite>& sprite, const Affine& m, Rect local, SpriteRegion region,
                   Color color) {
  if (!sprite || !sprite->surface() || color.a <= 0.5f / 255 || region.w <= 0 || region.h <= 0) return;
  // The rectangle's axes on screen: their lengths are the drawn size, the first one's direction
  // the rotation; a mirrored transform flips the picture.
  float sx = std::hypot(m.a, m.b) * local.w * scale_;
  float sy = std::hypot(m.c, m.d) * local.h * scale_;
  if (sx <= 0 || sy <= 0) return;
  float degrees = std::atan2(m.b, m.a) * 180 / std::numbers::pi_v<float>;
  bool mirrored = m.a * m.d - m.b * m.c < 0;
  Vec2 centre = ToOutput(m.Apply(local.Center()));

  SDL_Rect src{static_cast<int>(std::floor(region.x)), static_cast<int>(std::floor(region.y)),
               std::max(1, static_cast<int>(std::lround(region.w))), std::max(1, static_cast<int>(std::lround(region.h)))};
  SDL_FRect dst{centre.x - sx * 0.5f, centre.y - sy * 0.5f, sx, sy};
  auto tinted = [&color](SDL_Texture* t) {
    if (t) {
      SDL_SetTextureColorMod(t, Pixels::Byte(color.r), Pixels::Byte(color.g), Pixels::Byte(color.b));
      SDL_SetTextureAlphaMod(t, Pixels::Byte(color.a));
    }
    return t;
  };
  if (std::abs(degrees) >= 0.01f || mirrored) {
    SDL_Texture* texture = tinted(TextureFor(sprite));
    if (!texture) return;
    SDL_FPoint pivot{sx * 0.5f, sy * 0.5f};
    // Screen y points down, so a counter-clockwise turn in reference space is clockwise here;
    // a mirrored axis is drawn as a vertical flip under the same turn.
    SDL_RenderCopyExF(renderer_, texture, &src, &dst, -degrees, &pivot, mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
    return;
  }
  // Edges snap to whole pixels, so pieces that meet (the nine parts of a sliced panel) neither
  // overlap nor leave a gap between them.
  float left = std::round(dst.x), top = std::round(dst.y);
  SDL_Rect snapped{static_cast<int>(left), static_cast<int>(top), static_cast<int>(std::round(dst.x + dst.w) - left),
                   static_cast<int>(std::round(dst.y + dst.h) - top)};
  if (snapped.w <= 0 || snapped.h <= 0) return;
  if (snapped.w == src.w && snapped.h == src.h) {
    if (SDL_Texture* texture = tinted(TextureFor(sprite))) SDL_RenderCopy(renderer_, texture, &src, &snapped);
  } else if (SDL_Texture* scaled = tinted(ScaledTextureFor(sprite, src, snapped.w, snapped.h))) {
    SDL_RenderCopy(renderer_, scaled, nullptr, &snapped);
  }
}

}  // namespace engine

