#pragma once
// Draws the interface: every enabled Graphic of every active object in canvas draw order, with
// the alpha of the canvas groups above it, onto an SDL software renderer. The 1080 × 1920
// reference surface is scaled to fit the output and centred; the bars beside it get
// `letterboxColor`. Nothing here needs a window or a video device.
#include <memory>
#include <string>

#include "engine/core/Math.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace engine {

class Painter;

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  Color backgroundColor = Color::Black();  // the reference surface under everything
  Color letterboxColor = Color::Black();

  // Draws the current frame onto `target` at the target's size.
  bool RenderTo(SDL_Surface* target);
  // Draws the current frame at Screen::width × Screen::height into a PNG file.
  bool Screenshot(const std::string& path);
  // Sprite textures held for drawing (released once their sprites are gone).
  size_t cachedTextures() const;

 private:
  bool Prepare(int width, int height);
  void Release();

  SDL_Surface* canvas_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<Painter> painter_;
};

}  // namespace engine
