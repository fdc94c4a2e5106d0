#pragma once
// Draws frames: what the scene draws (the interface passes Canvas::DrawAll) over the
// background, the 1080 × 1920 reference surface scaled to fit the output and centred, the bars
// beside it in `letterboxColor`.
//
// Two outputs. A window's renderer (accelerated where there is a GPU, else SDL's software one)
// is drawn to only when the frame differs from the one it shows: each frame is first recorded
// as a DrawList and compared with the last one presented. With an AreaPresenter the window
// keeps its last frame, and only the areas that changed are drawn and shown. Screenshots and
// tests draw in software onto a surface, every time, with no window or video device needed.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/Painter.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace engine {

class AreaPresenter;
class Rasterizer;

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

  // Draws the current frame in software onto `target` at the target's size.
  bool RenderTo(SDL_Surface* target);
  // Draws the current frame at Screen::width × Screen::height into a PNG file.
  bool Screenshot(const std::string& path);

  // The window renderer Present draws on (null: none), and what shows its changed areas (null:
  // every frame is drawn whole and presented by the renderer). Both stay the caller's.
  void Attach(SDL_Renderer* windowRenderer, AreaPresenter* areas = nullptr);
  // Records the current frame and, when its picture differs from the one last presented (or
  // after Invalidate), draws and presents it on the window renderer. True when it drew.
  bool Present();
  // Draws the current frame on the window renderer as Present would, and reads it back into
  // `target` (ARGB8888, of the window's output size) instead of presenting it.
  bool ReadBack(SDL_Surface* target);
  // The next Present draws whatever the frame: the window was uncovered or resized, or (with
  // `texturesLost`) its renderer lost every texture.
  void Invalidate(bool texturesLost = false);
  // Frames presented since the window renderer was attached, and those of them drawn over the
  // frame before only where they changed.
  int64_t presentedFrames() const { return presented_; }
  int64_t partlyDrawnFrames() const { return partlyDrawn_; }
  // Of those, the frames that copied their unchanged first draws from a layer kept of them.
  int64_t layeredFrames() const;

  // Sprite textures held for drawing (released once their sprites are gone).
  size_t cachedTextures() const;

 private:
  bool PrepareSoftware(int width, int height);
  void ReleaseSoftware();
  void Record(int width, int height);
  bool RecordForWindow();  // at the window's output size

  SceneDraw drawScene_;
  Painter painter_;
  // Software output: a surface of our own, kept while the output size stays, so the sprite
  // textures survive from frame to frame whatever surface the frame is copied to.
  SDL_Surface* canvas_ = nullptr;
  SDL_Renderer* software_ = nullptr;
  std::unique_ptr<Rasterizer> softwareRaster_;
  // Window output.
  SDL_Renderer* window_ = nullptr;
  AreaPresenter* areaPresenter_ = nullptr;
  std::unique_ptr<Rasterizer> windowRaster_;
  DrawList shown_;  // what the window shows
  bool invalid_ = true;
  int64_t presented_ = 0;
  int64_t partlyDrawn_ = 0;
};

}  // namespace engine
