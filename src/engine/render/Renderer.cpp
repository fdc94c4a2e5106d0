#include "engine/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Log.h"
#include "engine/render/Painter.h"
#include "engine/render/Pixels.h"
#include "engine/core/Screen.h"

namespace engine {

namespace {
void Fill(SDL_Renderer* r, Color c, const SDL_Rect* area) {
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(r, Pixels::Byte(c.r), Pixels::Byte(c.g), Pixels::Byte(c.b), 255);
  if (area) SDL_RenderFillRect(r, area);
  else SDL_RenderClear(r);
}
}  // namespace

Renderer::Renderer(SceneDraw drawScene) : drawScene_(std::move(drawScene)) {}

Renderer::~Renderer() { Release(); }

void Renderer::Release() {
  painter_.reset();  // its textures belong to the renderer
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (canvas_) SDL_FreeSurface(canvas_);
  renderer_ = nullptr;
  canvas_ = nullptr;
}

size_t Renderer::cachedTextures() const { return painter_ ? painter_->cachedTextures() : 0; }

// The frame is drawn onto a surface of our own, kept while the output size stays, so the
// sprite textures survive from frame to frame whatever surface the frame is copied to.
bool Renderer::Prepare(int w, int h) {
  if (canvas_ && canvas_->w == w && canvas_->h == h) return true;
  Release();
  canvas_ = Pixels::NewSurface(w, h);
  if (!canvas_) return false;
  renderer_ = SDL_CreateSoftwareRenderer(canvas_);
  if (!renderer_) {
    Log::Error("software renderer could not start: {}", SDL_GetError());
    Release();
    return false;
  }
  painter_ = std::make_unique<Painter>(renderer_);
  return true;
}

bool Renderer::RenderTo(SDL_Surface* target) {
  if (!target || !Prepare(target->w, target->h)) return false;
  painter_->Begin(target->w, target->h);
  SDL_RenderSetClipRect(renderer_, nullptr);
  Fill(renderer_, letterboxColor, nullptr);
  float s = painter_->scale();
  Vec2 topLeft = painter_->ToOutput({-Screen::kReferenceWidth / 2, Screen::kReferenceHeight / 2});
  SDL_Rect area{static_cast<int>(std::lround(topLeft.x)), static_cast<int>(std::lround(topLeft.y)),
                static_cast<int>(std::lround(Screen::kReferenceWidth * s)),
                static_cast<int>(std::lround(Screen::kReferenceHeight * s))};
  Fill(renderer_, backgroundColor, &area);
  SDL_RenderSetClipRect(renderer_, &area);
  if (drawScene_) drawScene_(*painter_);
  SDL_RenderPresent(renderer_);
  painter_->End();
  SDL_SetSurfaceBlendMode(canvas_, SDL_BLENDMODE_NONE);
  bool ok = SDL_BlitSurface(canvas_, nullptr, target, nullptr) == 0;
  SDL_SetSurfaceBlendMode(canvas_, SDL_BLENDMODE_BLEND);
  return ok;
}

bool Renderer::Screenshot(const std::string& path) {
  // An opaque picture: the edges blended onto the frame must not leave it partly transparent.
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, std::max(Screen::width, 1), std::max(Screen::height, 1), 32,
                                                     SDL_PIXELFORMAT_RGB888);
  if (!shot) {
    Log::Error("screenshot surface could not be made: {}", SDL_GetError());
    return false;
  }
  bool ok = RenderTo(shot) && Pixels::SavePng(shot, path);
  SDL_FreeSurface(shot);
  if (!ok) Log::Error("screenshot {} failed", path);
  return ok;
}

}  // namespace engine
