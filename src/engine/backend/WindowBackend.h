#pragma once
// The desktop backend: a portrait SDL window showing the frame the Renderer draws, on SDL's
// accelerated renderer where there is a GPU and on its software one where there is none. The
// mouse stands in for a finger (press, drag, release become pointer events), typed text goes to
// the focused text field, and the window's close, focus and minimise become application
// notices. While nothing moves the window sleeps until input comes or a timer is due, and a
// frame whose picture is unchanged is neither drawn nor presented.
#include <memory>
#include <optional>
#include <string>

#include "engine/backend/FramePacer.h"
#include "engine/backend/IdleSchedule.h"
#include "engine/backend/WindowPlacement.h"
#include "engine/render/AreaPresenter.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace engine {

class WindowBackend {
 public:
  static constexpr int DEFAULT_WIDTH = 540;
  static constexpr int DEFAULT_HEIGHT = 960;

  WindowBackend() = default;
  ~WindowBackend();
  WindowBackend(const WindowBackend&) = delete;
  WindowBackend& operator=(const WindowBackend&) = delete;

  // Opens a window of `scale` × 540 × 960 (or the given size), sets Screen's size and installs
  // Present as the engine's render step. False (and a log line) when no window can be made.
  // With `remember` the window opens where the player last left it and keeps its size and
  // position in the preferences as it is moved and resized (WindowPlacement).
  bool Open(float scale = 1, const std::string& title = "Pipmerge", bool remember = false);
  // A window the user does not resize (`resizable` false) keeps the size it is given until the
  // program sets another: the page's canvas, which its page sizes.
  bool Open(int width, int height, const std::string& title, bool resizable = true);
  // Handles the window's pending events, first waiting up to `waitSeconds` for one to come;
  // false once the user has closed the window.
  bool PumpEvents(double waitSeconds = 0);
  // One turn of the game loop: the window's events (waited for while the game is idle), the
  // frame pacing and the engine's frame. False once the user has closed the window.
  bool RunFrame();
  // The engine's frame of `seconds` and its bookkeeping, for a backend that paces frames itself
  // (the browser's); the events must have been pumped before.
  void RunEngineFrame(float seconds);
  // Whether input came (or the picture changed) since the last frame.
  bool hadInput() const { return active_; }
  // Draws the current frame into the window when it differs from what the window shows.
  void Present();
  void Close();
  bool isOpen() const { return window_ != nullptr; }
  SDL_Window* sdlWindow() const { return window_; }
  SDL_Renderer* sdlRenderer() const { return sdlRenderer_; }
  // Whether the window keeps its frame and is drawn only where the picture changed.
  bool drawsChangedAreas() const { return areaPresenter_ != nullptr; }

  // A native message box with one button, shown before any window exists (the game refused to
  // start); returns when the user closes it. False when the system could show none.
  static bool ShowStartupAlert(const std::string& title, const std::string& message);

  Renderer& renderer() { return renderer_; }
  FramePacer& pacer() { return pacer_; }
  const IdleSchedule& idle() const { return idle_; }

 private:
  void Handle(const SDL_Event& event);
  void HandleWindowEvent(const SDL_Event& event);
  void HandleKey(const SDL_Event& event);
  void Closed();
  bool StartVideo();
  bool Create(const WindowPlace& place, const std::string& title, bool resizable = true);
  void KeepPlacement();

  bool OpenRenderer();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdlRenderer_ = nullptr;
  std::unique_ptr<AreaPresenter> areaPresenter_;  // null: every frame is drawn whole
  Renderer renderer_{Canvas::DrawAll};
  FramePacer pacer_;
  IdleSchedule idle_;
  bool active_ = false;  // the frame under way had input or drew
  bool pointerDown_ = false;
  bool minimised_ = false;
  bool closed_ = false;
  std::optional<float> keptScale_;  // set while the window's placement is remembered
};

}  // namespace engine
