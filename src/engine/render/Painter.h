#pragma once
// What a Graphic draws with: sprites placed by a transform's matrix, mapped from the 1080 × 1920
// reference surface into the output (letterboxed, centred). It keeps one texture per sprite for
// as long as the sprite lives.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/core/Math.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;

namespace engine {

struct Affine;
class Sprite;

// A part of a sprite in its pixels, origin top-left, y down.
struct SpriteRegion {
  float x = 0, y = 0, w = 0, h = 0;
  static SpriteRegion Whole(const Sprite& sprite);
};

class Painter {
 public:
  explicit Painter(SDL_Renderer* renderer);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  // Sets the output size for the next frame.
  void Begin(int outputWidth, int outputHeight);
  // Drops the textures of sprites that no longer exist.
  void End();

  float scale() const { return scale_; }  // output pixels per reference pixel
  Vec2 ToOutput(Vec2 reference) const;

  // Draws `region` of the sprite into `local` (a rectangle in rect space, y up) mapped to the
  // reference surface by `toWorld` (a transform's localToWorld), tinted by `color`.
  void Draw(const std::shared_ptr<Sprite>& sprite, const Affine& toWorld, Rect local, SpriteRegion region,
            Color color);
  size_t cachedTextures() const { return textures_.size() + scaled_.size(); }

 private:
  struct Cached {
    std::weak_ptr<Sprite> sprite;
    SDL_Texture* texture = nullptr;
  };
  // A part of a sprite already scaled to the size it is drawn at: stretching in software is the
  // dearest step of a frame, and most pictures keep their size from frame to frame.
  struct Scaled {
    SDL_Texture* texture = nullptr;
    uint64_t frame = 0;
  };
  // Which part of which sprite, at which drawn size.
  struct ScaledKey {
    uint64_t sprite;
    int x, y, w, h, width, height;
    bool operator==(const ScaledKey&) const = default;
  };
  struct ScaledKeyHash {
    size_t operator()(const ScaledKey& k) const;
  };
  SDL_Texture* TextureFor(const std::shared_ptr<Sprite>& sprite);
  SDL_Texture* ScaledTextureFor(const std::shared_ptr<Sprite>& sprite, const SDL_Rect& src, int w, int h);

  SDL_Renderer* renderer_;
  int width_ = 0, height_ = 0;
  float scale_ = 1;
  std::unordered_map<uint64_t, Cached> textures_;
  std::unordered_map<ScaledKey, Scaled, ScaledKeyHash> scaled_;
  uint64_t frame_ = 0;
};

}  // namespace engine
