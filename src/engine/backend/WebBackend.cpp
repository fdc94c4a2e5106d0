#include "engine/backend/WebBackend.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "engine/backend/Engine.h"
#include "engine/backend/FramePacer.h"
#include "engine/core/Log.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/SaveWriter.h"
#include "engine/platform/WebNetwork.h"
#include "engine/platform/WebStorage.h"
#include "engine/platform/WebVibration.h"

namespace engine {

namespace {
constexpr const char* kCanvas = "#canvas";

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
  static_cast<WebBackend*>(self)->VisibilityChanged(e->hidden);
  return EM_FALSE;
}

// clang-format off
// A phone may end a hidden tab without any further event, and `pagehide` is the last one a
// page surely hears when it is left: its saves are written then.
EM_JS(void, pipmerge_listen_pagehide, (void* self), {
  window.addEventListener("pagehide", () => _pipmerge_page_left(self));
});
// clang-format on
// The canvas's size in pixels: its CSS box on the page times the device pixel ratio.
struct PagePixels {
  int width, height;
  double ratio;
};
PagePixels CanvasPixels() {
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
  const double ratio = emscripten_get_device_pixel_ratio();
  return {std::max(1, static_cast<int>(std::lround(cssWidth * ratio))),
          std::max(1, static_cast<int>(std::lround(cssHeight * ratio))), ratio};
}
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void pipmerge_page_left(void* self) { static_cast<WebBackend*>(self)->Left(); }

bool WebBackend::Open() {
  const PagePixels page = CanvasPixels();
  // Not resizable: SDL would size a resizable canvas to its CSS pixels first, and each size
  // the canvas takes after its WebGL context exists costs a new drawing buffer.
  if (!window_.Open(page.width, page.height, "Pipmerge", false)) return false;
  // The canvas is sized here, from its CSS box and the pixel ratio, instead of by SDL's own
  // handlers, which know only CSS pixels; SDL's leave-page prompt is not wanted either.
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
  emscripten_set_beforeunload_callback(nullptr, nullptr);
  emscripten_set_visibilitychange_callback(this, EM_FALSE, OnVisibility);
  pipmerge_listen_pagehide(this);
  // The game's rumbles (a merge, the vibration toggle) on the phone's motor.
  if (WebVibration::Available()) Haptics::Use(std::make_unique<WebVibration>());
  // Whether the cash features can reach their server: the browser's connection.
  WebNetwork::Install();
  Log::Info("the page draws {}x{} pixels at a pixel ratio of {}", page.width, page.height, page.ratio);
  return true;
}

void WebBackend::FitCanvas() {
  const PagePixels page = CanvasPixels();
  int shownWidth = 0, shownHeight = 0;
  SDL_GetWindowSize(window_.sdlWindow(), &shownWidth, &shownHeight);
  // The window's size change reaches the game as the desktop's does, through its event.
  if (page.width != shownWidth || page.height != shownHeight)
    SDL_SetWindowSize(window_.sdlWindow(), page.width, page.height);
}

void WebBackend::Run(std::function<void()> shown) {
  shown_ = std::move(shown);
  lastMs_ = emscripten_get_now();
  emscripten_set_main_loop_arg(Turn, this, 0, EM_FALSE);
}

void WebBackend::Turn(void* self) {
  auto& b = *static_cast<WebBackend*>(self);
  b.FitCanvas();
  b.window_.PumpEvents(0);
  const double now = emscripten_get_now();
  const double seconds = (now - b.lastMs_) / 1000;
  // A still game lets the browser's frames pass, as a still window sleeps.
  if (!b.window_.hadInput() && seconds < b.window_.idle().WaitSeconds()) return;
  b.lastMs_ = now;
  b.Frame(static_cast<float>(std::min<double>(seconds, FramePacer::MAX_FRAME_SECONDS)));
  if (auto shown = std::exchange(b.shown_, nullptr)) {
    // The page's "first-frame" mark: page open to first frame is measured up to here.
    EM_ASM(performance.mark("first-frame"));
    shown();
  }
}

void WebBackend::Frame(float seconds) {
  window_.RunEngineFrame(seconds);
  SaveWriter::Wait();  // the frame's saves, written at its end
}

void WebBackend::VisibilityChanged(bool hidden) {
  if (hidden == hidden_) return;
  hidden_ = hidden;
  Engine::PostNotice(hidden ? AppNotice::FocusLost : AppNotice::FocusGained);
  Engine::PostNotice(hidden ? AppNotice::Pause : AppNotice::Resume);
  if (!hidden) return;
  // A hidden page gets no more animation frames: what the player did last (a die let go an
  // instant ago) is played, and the game hears of it and saves, right now.
  window_.PumpEvents(0);
  Frame(0);
  lastMs_ = emscripten_get_now();
  WebStorage::Flush();
}

// A page being left may hear `pagehide` before it is hidden (a navigation away does): it is
// hidden for good then, and its saves are sent before the handler returns.
void WebBackend::Left() {
  VisibilityChanged(true);
  SaveWriter::Wait();
  WebStorage::Flush();
}

}  // namespace engine
