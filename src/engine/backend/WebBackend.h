#pragma once
// The browser backend: the page's canvas is the window (SDL's emscripten video driver, drawing
// through WebGL), and the browser drives the frames (emscripten_set_main_loop, one turn per
// animation frame; a still game skips turns as a still window sleeps). The canvas's pixels are
// its CSS size on the page times the device pixel ratio, so dice are sharp on a phone, and a
// touch on it is a finger. A hidden page pauses the game and loses focus: the game saves then,
// and the saves are written to IndexedDB at once, as they are when the page is left.
#include <functional>

#include "engine/backend/WindowBackend.h"

namespace engine {

class WebBackend {
 public:
  // Opens the canvas at the page's size; false (and a log line) when it cannot draw.
  bool Open();
  // Hands the frames to the browser and returns at once; `shown` runs after the first frame.
  void Run(std::function<void()> shown);
  WindowBackend& window() { return window_; }

  // The page's notices (installed by Open; public for the page's callbacks).
  void VisibilityChanged(bool hidden);
  void Left();

 private:
  static void Turn(void* self);
  void FitCanvas();
  void Frame(float seconds);

  WindowBackend window_;
  double lastMs_ = 0;  // when the last frame ran
  bool hidden_ = false;
  std::function<void()> shown_;
};

}  // namespace engine
