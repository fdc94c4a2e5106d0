#pragma once
// Draws a frame onto an SDL software renderer: what the scene draws (the interface passes
// Canvas::DrawAll) over the background. The 1080 × 1920
// reference surface is scaled to fit the output and centred; the bars beside it get
// `letterboxColor`. Nothing here needs a window or a video device.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace engine {

class Painter;

class Renderer {
 public:
  // Paints the scene with the painter set up for the frame.
  using SceneDraw = std::function<void(Painter&)>;

  explicit Renderer(SceneDraw drawScene);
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

  SceneDraw drawScene_;
  SDL_Surface* canvas_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<Painter> painter_;
};

}  // namespace engine
