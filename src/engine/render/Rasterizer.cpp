#include "engine/render/Rasterizer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/DrawList.h"
#include "engine/render/Painter.h"
#include "engine/render/Pixels.h"
#include "engine/render/Sprite.h"

namespace engine {

namespace {
void Fill(SDL_Renderer* r, Color c, const SDL_Rect* area) {
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r, Pixels::Byte(c.r), Pixels::Byte(c.g), Pixels::Byte(c.b), 255);
  if (area) SDL_RenderFillRect(r, area);
  else SDL_RenderClear(r);
}
}  // namespace

Rasterizer::Rasterizer(SDL_Renderer* renderer) : renderer_(renderer) {
  SDL_RendererInfo info{};
  if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

Rasterizer::~Rasterizer() { Forget(); }

void Rasterizer::Forget() {
  for (auto& [id, cached] : textures_) SDL_DestroyTexture(cached.texture);
  for (auto& [key, scaled] : scaled_) SDL_DestroyTexture(scaled.texture);
  textures_.clear();
  scaled_.clear();
  DropUnderLayer();
}

void Rasterizer::DropUnderLayer() {
  if (underLayer_.texture) SDL_DestroyTexture(underLayer_.texture);
  underLayer_ = {};
}

bool Rasterizer::UnderLayerHolds(const DrawList& list, size_t steadyDraws) const {
  const UnderLayer& layer = underLayer_;
  if (!layer.texture || layer.width != list.width || layer.height != list.height || layer.draws.size() > steadyDraws ||
      layer.background != list.background || layer.letterbox != list.letterbox)
    return false;
  for (size_t i = 0; i < layer.draws.size(); ++i)
    if (!layer.draws[i].SamePicture(list.commands[i])) return false;
  return true;
}

// Draws the frame's first `count` draws, the whole output, into a texture of their own.
void Rasterizer::BuildUnderLayer(const DrawList& list, size_t count) {
  DropUnderLayer();
  SDL_Texture* texture =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, list.width, list.height);
  if (!texture) return;  // drawn in full instead
  if (SDL_SetRenderTarget(renderer_, texture) != 0) {
    SDL_DestroyTexture(texture);
    return;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  FillBars(list);
  DrawArea(list, ReferenceArea(list), 0, count);
  SDL_SetRenderTarget(renderer_, nullptr);
  underLayer_ = {texture, {list.commands.begin(), list.commands.begin() + static_cast<std::ptrdiff_t>(count)},
                 list.width, list.height, list.background, list.letterbox};
}

PixelRect Rasterizer::ReferenceArea(const DrawList& list) {
  const float scale = Painter::ScaleFor(list.width, list.height);
  return {static_cast<int>(std::lround(list.width * 0.5f - Screen::kReferenceWidth * 0.5f * scale)),
          static_cast<int>(std::lround(list.height * 0.5f - Screen::kReferenceHeight * 0.5f * scale)),
          static_cast<int>(std::lround(Screen::kReferenceWidth * scale)),
          static_cast<int>(std::lround(Screen::kReferenceHeight * scale))};
}

// Bars only where the reference surface leaves the output uncovered.
void Rasterizer::FillBars(const DrawList& list) {
  SDL_RenderSetClipRect(renderer_, nullptr);
  if (ReferenceArea(list) != PixelRect{0, 0, list.width, list.height}) Fill(renderer_, list.letterbox, nullptr);
}

void Rasterizer::Play(const DrawList& list) {
  FillBars(list);
  PlayAreas(list, {ReferenceArea(list)}, 0);
}

void Rasterizer::PlayAreas(const DrawList& list, const std::vector<PixelRect>& areas, size_t steadyDraws) {
  const float scale = Painter::ScaleFor(list.width, list.height);
  const PixelRect reference = ReferenceArea(list);
  placements_.clear();
  for (const DrawCommand& c : list.commands) {
    const OutputPlacement place = c.PlaceOn(scale, list.width, list.height);
    placements_.push_back({place, place.Bounds()});
  }
  // Much of the output changing over many draws that did not (a popup's shade fading over a
  // still board): those draws are drawn once into a layer, which each such frame copies.
  int64_t changed = 0;
  for (const PixelRect& area : areas) changed += area.Intersection(reference).area();
  // The layer is made of draws that stayed the same for two frames, not one that a single
  // change elsewhere would make stale at once.
  const size_t stable = std::min(steadyDraws, lastSteady_);
  lastSteady_ = steadyDraws;
  size_t from = 0;
  if (stable >= kUnderLayerDraws && changed * 4 >= reference.area()) {
    if (!UnderLayerHolds(list, steadyDraws) || stable >= underLayer_.draws.size() + kUnderLayerDraws)
      BuildUnderLayer(list, stable);
    if (underLayer_.texture) {
      from = underLayer_.draws.size();
      ++layered_;
    }
  }
  for (const PixelRect& area : areas) DrawArea(list, area.Intersection(reference), from, list.commands.size());
  Sweep();
}

// Draws [from, end) of the frame inside `clip`, over the layer when drawing starts after it and
// else over the background. The last draw that paints the whole clip opaque hides the
// background and every draw before it there (a backdrop picture over the screen): drawing
// starts with it.
void Rasterizer::DrawArea(const DrawList& list, const PixelRect& clip, size_t from, size_t end) {
  if (clip.empty()) return;
  const SDL_Rect rect{clip.x, clip.y, clip.w, clip.h};
  SDL_RenderSetClipRect(renderer_, &rect);
  size_t start = from;
  bool hidden = false;
  for (size_t i = end; i-- > from && !hidden;) {
    const Placed& p = placements_[i];
    hidden = p.place.Snapped().Intersection(clip) == clip && list.commands[i].Covers(p.place);
    if (hidden) start = i;
  }
  if (!hidden) {
    if (from > 0) SDL_RenderCopy(renderer_, underLayer_.texture, &rect, &rect);
    else Fill(renderer_, list.background, &rect);
  }
  for (size_t i = start; i < end; ++i)
    if (!placements_[i].bounds.Intersection(clip).empty()) DrawOne(list.commands[i], placements_[i].place);
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void Rasterizer::Sweep() {
  std::erase_if(textures_, [](auto& entry) {
    if (!entry.second.sprite.expired()) return false;
    SDL_DestroyTexture(entry.second.texture);
    return true;
  });
  // Only what this frame drew stays stretched, so a size tween leaves nothing behind.
  std::erase_if(scaled_, [this](auto& entry) {
    if (entry.second.frame == frame_) return false;
    SDL_DestroyTexture(entry.second.texture);
    return true;
  });
  ++frame_;
}

size_t Rasterizer::ScaledKeyHash::operator()(const ScaledKey& k) const {
  size_t h = std::hash<uint64_t>{}(k.sprite);
  for (int v : {k.x, k.y, k.w, k.h, k.width, k.height}) h = h * 1000003 ^ static_cast<uint32_t>(v);
  return h;
}

SDL_Texture* Rasterizer::ScaledTextureFor(const std::shared_ptr<Sprite>& sprite, const SDL_Rect& src, int w, int h) {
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

SDL_Texture* Rasterizer::TextureFor(const std::shared_ptr<Sprite>& sprite) {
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

void Rasterizer::DrawOne(const DrawCommand& c, const OutputPlacement& place) {
  const float sx = place.size.x, sy = place.size.y;
  if (sx <= 0 || sy <= 0) return;
  SDL_Rect src{static_cast<int>(std::floor(c.region.x)), static_cast<int>(std::floor(c.region.y)),
               std::max(1, static_cast<int>(std::lround(c.region.w))),
               std::max(1, static_cast<int>(std::lround(c.region.h)))};
  SDL_FRect dst{place.centre.x - sx * 0.5f, place.centre.y - sy * 0.5f, sx, sy};
  // An opaque picture drawn upright at full alpha covers what is under it: copying it without
  // blending saves reading the pixels under it. Turned ones keep blending for their edges.
  const bool upright = place.upright();
  const bool covers = c.Covers(place);
  auto tinted = [&c, covers](SDL_Texture* t) {
    if (t) {
      SDL_SetTextureColorMod(t, Pixels::Byte(c.color.r), Pixels::Byte(c.color.g), Pixels::Byte(c.color.b));
      SDL_SetTextureAlphaMod(t, Pixels::Byte(c.color.a));
      SDL_SetTextureBlendMode(t, covers ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    }
    return t;
  };
  if (!upright) {
    SDL_Texture* texture = tinted(TextureFor(c.sprite));
    if (!texture) return;
    SDL_FPoint pivot{sx * 0.5f, sy * 0.5f};
    // Screen y points down, so a counter-clockwise turn in reference space is clockwise here;
    // a mirrored axis is drawn as a vertical flip under the same turn.
    SDL_RenderCopyExF(renderer_, texture, &src, &dst, -place.degrees, &pivot,
                      place.mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
    return;
  }
  const PixelRect edges = place.Snapped();
  const SDL_Rect snapped{edges.x, edges.y, edges.w, edges.h};
  if (snapped.w <= 0 || snapped.h <= 0) return;
  if (!software_ || (snapped.w == src.w && snapped.h == src.h)) {
    if (SDL_Texture* texture = tinted(TextureFor(c.sprite))) SDL_RenderCopy(renderer_, texture, &src, &snapped);
  } else if (SDL_Texture* scaled = tinted(ScaledTextureFor(c.sprite, src, snapped.w, snapped.h))) {
    SDL_RenderCopy(renderer_, scaled, nullptr, &snapped);
  }
}

}  // namespace engine
