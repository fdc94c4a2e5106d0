#pragma once
// Plays a DrawList onto an SDL renderer: the bars beside the reference surface, its background
// and every sprite draw clipped to it. It keeps one texture per sprite for as long as the sprite
// lives. On a software renderer it also keeps parts of sprites already stretched to the size
// they are drawn at, since stretching in software is the dearest step of a frame and most
// pictures keep their size from frame to frame; a GPU stretches as it draws.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawList.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;

namespace engine {

class Sprite;

class Rasterizer {
 public:
  explicit Rasterizer(SDL_Renderer* renderer);
  ~Rasterizer();
  Rasterizer(const Rasterizer&) = delete;
  Rasterizer& operator=(const Rasterizer&) = delete;

  // Draws the whole frame (the caller presents it), then drops the textures of sprites that no
  // longer exist and of stretched parts this frame did not use.
  void Play(const DrawList& list);
  // Draws the frame only inside `areas` (output pixels), over what the output holds: the rest
  // must already show this frame. Its first `steadyDraws` draws are those of the frame before.
  // Then drops textures as Play does.
  void PlayAreas(const DrawList& list, const std::vector<PixelRect>& areas, size_t steadyDraws);
  // Where the reference surface lies on the list's output.
  static PixelRect ReferenceArea(const DrawList& list);
  // Drops every texture, as after the renderer lost them.
  void Forget();
  size_t cachedTextures() const { return textures_.size() + scaled_.size(); }
  // Frames that copied their first draws from the layer kept of them.
  int64_t layeredFrames() const { return layered_; }
  bool software() const { return software_; }

 private:
  struct Cached {
    std::weak_ptr<Sprite> sprite;
    SDL_Texture* texture = nullptr;
  };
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
  void DrawOne(const DrawCommand& c, const OutputPlacement& place);
  SDL_Texture* TextureFor(const std::shared_ptr<Sprite>& sprite);
  SDL_Texture* ScaledTextureFor(const std::shared_ptr<Sprite>& sprite, const SDL_Rect& src, int w, int h);
  void Sweep();
  void FillBars(const DrawList& list);
  void DrawArea(const DrawList& list, const PixelRect& clip, size_t from, size_t end);
  bool UnderLayerHolds(const DrawList& list, size_t steadyDraws) const;
  void BuildUnderLayer(const DrawList& list, size_t count);
  void DropUnderLayer();

  SDL_Renderer* renderer_;
  bool software_ = true;
  std::unordered_map<uint64_t, Cached> textures_;
  std::unordered_map<ScaledKey, Scaled, ScaledKeyHash> scaled_;
  uint64_t frame_ = 0;
  struct Placed {
    OutputPlacement place;
    PixelRect bounds;
  };
  std::vector<Placed> placements_;  // the frame's draws on the output (kept for its memory)
  // The picture of a frame's first draws over the background, kept while a frame begins with
  // the same draws.
  struct UnderLayer {
    SDL_Texture* texture = nullptr;
    std::vector<DrawCommand> draws;
    int width = 0, height = 0;
    Color background, letterbox;
  };
  static constexpr size_t kUnderLayerDraws = 16;  // fewer are drawn again at less cost
  UnderLayer underLayer_;
  size_t lastSteady_ = 0;  // the frame before's steady draws
  int64_t layered_ = 0;
};

}  // namespace engine
