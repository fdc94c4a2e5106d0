// The web benchmark's anchor (bench/web_budgets.py): the least a page built like the game (the
// same emscripten and SDL2 libraries, SDL's accelerated renderer on WebGL) does to show frames.
// It opens the canvas at its CSS size times the device pixel ratio, as the game does, and every
// animation frame handles SDL's events, clears the canvas and fills one rectangle; after its
// first frame it sets the page's "first-frame" mark, the one the game sets.
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstdio>

namespace {
SDL_Renderer* renderer = nullptr;
int frames = 0;

void Frame() {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
  }
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer, &width, &height);
  SDL_SetRenderDrawColor(renderer, 0x28, 0x1c, 0x5c, 0xff);
  SDL_RenderClear(renderer);
  // Something that moves, so each frame's picture is a new one.
  const SDL_Rect square{(frames * 4) % (width > 0 ? width : 1), height / 2, width / 8, width / 8};
  SDL_SetRenderDrawColor(renderer, 0xf0, 0xc0, 0x30, 0xff);
  SDL_RenderFillRect(renderer, &square);
  SDL_RenderPresent(renderer);
  if (frames++ == 0) EM_ASM(performance.mark("first-frame"));
}
}  // namespace

int main() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
    return 1;
  }
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size("#canvas", &cssWidth, &cssHeight);
  const double ratio = emscripten_get_device_pixel_ratio();
  SDL_Window* window = SDL_CreateWindow("minimal SDL page", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                        static_cast<int>(std::lround(cssWidth * ratio)),
                                        static_cast<int>(std::lround(cssHeight * ratio)), SDL_WINDOW_SHOWN);
  renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "no renderer: %s\n", SDL_GetError());
    return 1;
  }
  emscripten_set_main_loop(Frame, 0, 0);
  return 0;
}
