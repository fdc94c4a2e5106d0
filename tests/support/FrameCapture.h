#pragma once
// The current frame drawn as the headless screenshot draws it, held as pixels a test can read
// at reference-space points.
#include <SDL.h>

#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Screen.h"
#include "engine/render/Pixels.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"

class FrameCapture {
 public:
  FrameCapture() : surface_(engine::Pixels::NewSurface(engine::Screen::width, engine::Screen::height), SDL_FreeSurface) {
    engine::Renderer renderer{engine::Canvas::DrawAll};
    rendered_ = surface_ && renderer.RenderTo(surface_.get());
  }
  bool rendered() const { return rendered_; }
  SDL_Surface* surface() const { return surface_.get(); }
  engine::Color At(engine::Vec2 reference) const {
    engine::Vec2 d = engine::Screen::ReferenceToDevice(reference);
    return engine::Pixels::Get(surface_.get(), static_cast<int>(d.x), static_cast<int>(d.y));
  }

 private:
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface_;
  bool rendered_ = false;
};
