#pragma once
// Where the window's OpenGL is drawn on the CPU (Mesa's llvmpipe or softpipe on X11, as under
// Xvfb or on a machine without a GPU driver), swapping buffers copies every pixel of the window
// each frame. This presenter never swaps: the frame stays in the back buffer, the next frame is
// drawn over it only where it changed, and only those rectangles are copied to the window
// (GLX_MESA_copy_sub_buffer). Mesa makes its buffers at the window's size only at a swap, so a
// frame at a new size is swapped whole, and the one after it drawn whole into the new buffers.
// With a GPU, drawing a whole frame costs little and buffers swap as usual.
#include <memory>

#include "engine/render/AreaPresenter.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

class SubBufferPresenter : public AreaPresenter {
 public:
  // A presenter for the window's renderer, or null where it does not apply or cannot work.
  static std::unique_ptr<SubBufferPresenter> For(SDL_Window* window, SDL_Renderer* renderer);

  bool Present(const std::vector<PixelRect>& areas) override;

 private:
  using CopySubBuffer = void (*)(void* display, unsigned long drawable, int x, int y, int width, int height);
  SubBufferPresenter(SDL_Renderer* renderer, void* display, unsigned long drawable, CopySubBuffer copy)
      : renderer_(renderer), display_(display), drawable_(drawable), copy_(copy) {}

  SDL_Renderer* renderer_;
  void* display_;
  unsigned long drawable_;
  CopySubBuffer copy_;
  int keptWidth_ = 0, keptHeight_ = 0;  // the size the back buffer was last made at
};

}  // namespace engine
