#include "engine/backend/SubBufferPresenter.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstring>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr unsigned kGlRenderer = 0x1F01;  // glGetString's name for the renderer's description

template <typename Function>
Function Find(const char* name) {
  return reinterpret_cast<Function>(SDL_GL_GetProcAddress(name));
}

// Mesa names its CPU rasterisers so.
bool DrawnOnTheCpu(const std::string& renderer) {
  for (const char* name : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
    if (renderer.find(name) != std::string::npos) return true;
  return false;
}

}  // namespace

std::unique_ptr<SubBufferPresenter> SubBufferPresenter::For(SDL_Window* window, SDL_Renderer* renderer) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_RendererInfo info{};
  if (!window || !renderer || SDL_GetRendererInfo(renderer, &info) != 0 || std::strcmp(info.name, "opengl") != 0)
    return nullptr;
  SDL_SysWMinfo wm;
  SDL_VERSION(&wm.version);
  if (!SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11) return nullptr;
  // The renderer's GL context is current on this thread once it is made; it must be GLX's.
  auto currentContext = Find<void* (*)()>("glXGetCurrentContext");
  auto getString = Find<const unsigned char* (*)(unsigned)>("glGetString");
  auto extensions = Find<const char* (*)(Display*, int)>("glXQueryExtensionsString");
  if (!currentContext || !getString || !extensions || !currentContext()) return nullptr;
  const unsigned char* description = getString(kGlRenderer);
  if (!description || !DrawnOnTheCpu(reinterpret_cast<const char*>(description))) return nullptr;
  const char* names = extensions(wm.info.x11.display, DefaultScreen(wm.info.x11.display));
  auto copy = Find<CopySubBuffer>("glXCopySubBufferMESA");
  if (!names || !std::strstr(names, "GLX_MESA_copy_sub_buffer") || !copy) return nullptr;
  Log::Info("the window is drawn on the CPU ({}): frames are drawn and shown only where they change",
            reinterpret_cast<const char*>(description));
  return std::unique_ptr<SubBufferPresenter>(
      new SubBufferPresenter(renderer, wm.info.x11.display, wm.info.x11.window, copy));
#else
  (void)window;
  (void)renderer;
  return nullptr;
#endif
}

bool SubBufferPresenter::Present(const std::vector<PixelRect>& areas) {
  SDL_RenderFlush(renderer_);  // the renderer's queued draws reach the back buffer
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  if (width != keptWidth_ || height != keptHeight_) {
    // Copying a window-sized rectangle from a back buffer of the old size is an X error that
    // ends the program: swap instead, which has Mesa make its buffers at this size.
    SDL_RenderPresent(renderer_);
    keptWidth_ = width;
    keptHeight_ = height;
    return false;
  }
  // GL's window coordinates start at the bottom left.
  for (const PixelRect& r : areas) copy_(display_, drawable_, r.x, height - r.y - r.h, r.w, r.h);
  return true;
}

}  // namespace engine
