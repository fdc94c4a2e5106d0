/*
 * Records each frame through the painter into a draw list, then replays that list on a private
 * software surface or on the attached window renderer. Both routes share the one painter, so a new
 * recording replaces the last. The window route compares the list with `shown_`, draws nothing
 * when the pictures match, and swaps the two lists once a frame is done. While `invalid_` is set,
 * the next frame is drawn whole, because the window's contents cannot be built upon.
 */
#include "engine/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/AreaPresenter.h"
#include "engine/render/ChangedAreas.h"
#include "engine/render/Pixels.h"
#include "engine/render/Rasterizer.h"

namespace engine {

Renderer::Renderer(SceneDraw drawScene) : drawScene_(std::move(drawScene)) {}

Renderer::~Renderer() {
  Attach(nullptr);
  ReleaseSoftware();
}

void Renderer::ReleaseSoftware() {
  softwareRaster_.reset();  // its textures belong to the renderer
  // The renderer draws into the canvas, so it goes before the surface does.
  if (software_) SDL_DestroyRenderer(software_);
  if (canvas_) SDL_FreeSurface(canvas_);
  software_ = nullptr;
  canvas_ = nullptr;
}

size_t Renderer::cachedTextures() const {
  return (softwareRaster_ ? softwareRaster_->cachedTextures() : 0) +
         (windowRaster_ ? windowRaster_->cachedTextures() : 0);
}

bool Renderer::PrepareSoftware(int w, int h) {
  if (canvas_ && canvas_->w == w && canvas_->h == h) return true;
  ReleaseSoftware();
  canvas_ = Pixels::NewSurface(w, h);
  if (!canvas_) return false;
  software_ = SDL_CreateSoftwareRenderer(canvas_);
  if (!software_) {
    Log::Error("software renderer could not start: {}", SDL_GetError());
    // Frees the canvas too: left behind, it would pass the size test above on the next call with
    // no renderer to draw with.
    ReleaseSoftware();
    return false;
  }
  softwareRaster_ = std::make_unique<Rasterizer>(software_);
  return true;
}

void Renderer::Record(int w, int h) {
  painter_.Begin(w, h, backgroundColor, letterboxColor);
  if (drawScene_) drawScene_(painter_);
}

bool Renderer::RenderTo(SDL_Surface* target) {
  if (!target || !PrepareSoftware(target->w, target->h)) return false;
  Record(target->w, target->h);
  softwareRaster_->Play(painter_.list());
  SDL_RenderPresent(software_);
  // With blending off the blit copies the canvas pixels as they are instead of mixing them with
  // what the target held.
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

void Renderer::Attach(SDL_Renderer* windowRenderer, AreaPresenter* areas) {
  // Destroys textures made by the previous window renderer, so that renderer must still exist
  // here. The destructor comes through here as well: detach before destroying a window renderer
  // that goes first.
  windowRaster_.reset();
  shown_ = {};
  window_ = windowRenderer;
  areaPresenter_ = window_ ? areas : nullptr;
  if (window_) windowRaster_ = std::make_unique<Rasterizer>(window_);
  invalid_ = true;
  presented_ = partlyDrawn_ = 0;
}

int64_t Renderer::layeredFrames() const { return windowRaster_ ? windowRaster_->layeredFrames() : 0; }

void Renderer::Invalidate(bool texturesLost) {
  invalid_ = true;
  if (texturesLost && windowRaster_) windowRaster_->Forget();
}

bool Renderer::RecordForWindow() {
  int w = 0, h = 0;
  // An output without any area records nothing, so `shown_` and `invalid_` stay as they were.
  if (!window_ || SDL_GetRendererOutputSize(window_, &w, &h) != 0 || w <= 0 || h <= 0) return false;
  Record(w, h);
  return true;
}

bool Renderer::ReadBack(SDL_Surface* target) {
  if (!target || !RecordForWindow()) return false;
  const DrawList& list = painter_.list();
  if (target->w != list.width || target->h != list.height) return false;
  windowRaster_->Play(list);
  invalid_ = true;  // the window's buffer now holds a frame it did not present
  // Read before any present, since SDL leaves the back buffer's contents undefined after one.
  if (SDL_RenderReadPixels(window_, nullptr, SDL_PIXELFORMAT_ARGB8888, target->pixels, target->pitch) != 0) {
    Log::Error("the window's frame could not be read: {}", SDL_GetError());
    return false;
  }
  return true;
}

bool Renderer::Present() {
  if (!RecordForWindow()) return false;
  DrawList& frame = painter_.list();
  if (!invalid_ && frame.SamePicture(shown_)) return false;
  bool kept = true;  // the window holds this frame for the next one to draw over
  if (!areaPresenter_) {
    windowRaster_->Play(frame);
    SDL_RenderPresent(window_);
  } else if (invalid_) {
    windowRaster_->Play(frame);
    kept = areaPresenter_->Present({{0, 0, frame.width, frame.height}});
  } else {
    const FrameChange change = ChangedAreas(shown_, frame);
    if (change.areas.empty()) {  // what changed lies wholly outside the output
      // The new list still becomes the one to compare with, though nothing is drawn or counted.
      std::swap(shown_, frame);
      return false;
    }
    windowRaster_->PlayAreas(frame, change.areas, change.steadyDraws);
    kept = areaPresenter_->Present(change.areas);
    ++partlyDrawn_;
  }
  // Swapping hands the commands over without copying them; the painter gets the older list for its
  // next recording.
  std::swap(shown_, frame);
  // When the area presenter reports that the window did not keep the frame, the next one is drawn
  // whole even if its picture is the same.
  invalid_ = !kept;
  ++presented_;
  return true;
}

}  // namespace engine
