/*
 * Owns an SDL window with its renderer and connects both to the engine. Opening starts video,
 * creates the window and installs a render hook; closing undoes this in reverse. For each frame,
 * SDL events are turned into pointer, key, text and application notices, then Engine::Frame runs
 * and calls back into Present through the hook. Input and changed pictures both set one activity
 * flag, from which the idle schedule decides how long the next event pump may sleep.
 */
#include "engine/backend/WindowBackend.h"

#include <SDL.h>

#include <cmath>
#include <vector>

#include "engine/backend/Engine.h"
#include "engine/backend/SubBufferPresenter.h"
#include "engine/ui/AlertDialog.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Keys.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/ui/TextInput.h"

namespace engine {

WindowBackend::~WindowBackend() { Close(); }

// A scale of zero or less counts as 1. With `remember`, video has to start before the displays can
// be listed, and the restored place is chosen against them.
bool WindowBackend::Open(float scale, const std::string& title, bool remember) {
  if (scale <= 0) scale = 1;
  const int width = static_cast<int>(std::lround(DEFAULT_WIDTH * scale));
  const int height = static_cast<int>(std::lround(DEFAULT_HEIGHT * scale));
  if (!remember) return Open(width, height, title);
  if (!StartVideo()) return false;
  std::vector<WindowRect> displays;
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect d;
    // A display whose bounds cannot be read is left out of the list.
    if (SDL_GetDisplayBounds(i, &d) == 0) displays.push_back({d.x, d.y, d.w, d.h});
  }
  if (!Create(WindowPlacement::Restore(scale, width, height, displays), title)) return false;
  // Set only once the window exists. KeepPlacement does nothing without it, so a window opened by
  // pixel size never has its place stored.
  keptScale_ = scale;
  return true;
}

bool WindowBackend::Open(int width, int height, const std::string& title, bool resizable) {
  return StartVideo() && Create({width, height, std::nullopt, std::nullopt}, title, resizable);
}

bool WindowBackend::StartVideo() {
  // Opening again replaces the window already open; with none open this does nothing.
  Close();
  // Where no GPU renderer can be had, the software one draws straight into the window's own
  // pixels rather than through a GPU texture behind them.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    Log::Error("video could not start: {}", SDL_GetError());
    return false;
  }
  return true;
}

// Expects the video subsystem that StartVideo began. Each failure undoes what was made so far,
// that subsystem included, and leaves window_ null, so a later Close has nothing to release twice.
bool WindowBackend::Create(const WindowPlace& place, const std::string& title, bool resizable) {
  window_ = SDL_CreateWindow(title.c_str(), place.x.value_or(SDL_WINDOWPOS_CENTERED),
                             place.y.value_or(SDL_WINDOWPOS_CENTERED), place.width, place.height,
                             SDL_WINDOW_SHOWN | (resizable ? SDL_WINDOW_RESIZABLE : 0));
  if (!window_) {
    Log::Error("window could not be opened: {}", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  if (!OpenRenderer()) {
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  SDL_GetWindowSize(window_, &Screen::width, &Screen::height);
  SDL_StartTextInput();
  closed_ = pointerDown_ = minimised_ = false;
  // The hook captures this object, so Close must remove it before the renderer goes.
  Engine::SetRenderHook([this] { Present(); });
  AlertDialog::Enable();
  return true;
}

// Tries an accelerated renderer first and falls back to the software one; false only if neither
// can be made.
bool WindowBackend::OpenRenderer() {
  sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (!sdlRenderer_) {
    Log::Info("no accelerated renderer ({}): the window draws in software", SDL_GetError());
    sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!sdlRenderer_) {
    Log::Error("the window has no renderer: {}", SDL_GetError());
    return false;
  }
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(sdlRenderer_, &info);
  Log::Info("the window draws with SDL's {} renderer", info.name ? info.name : "?");
  // Null where partial presenting does not apply; the renderer is then attached without an area
  // presenter.
  areaPresenter_ = SubBufferPresenter::For(window_, sdlRenderer_);
  renderer_.Attach(sdlRenderer_, areaPresenter_.get());
  return true;
}

// A maximised, full-screen or minimised window says nothing of the size the player chose.
void WindowBackend::KeepPlacement() {
  if (!window_ || !keptScale_) return;
  if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED)) return;
  WindowRect r;
  SDL_GetWindowPosition(window_, &r.x, &r.y);
  SDL_GetWindowSize(window_, &r.width, &r.height);
  WindowPlacement::Keep(r, *keptScale_);
}

void WindowBackend::Close() {
  if (!window_) return;
  // The place is read while the window still exists and before the scale that allows storing it is
  // cleared.
  KeepPlacement();
  keptScale_.reset();
  Engine::SetRenderHook(nullptr);
  SDL_StopTextInput();
  // The order matters: the renderer wrapper lets go first, then the presenter, which holds the SDL
  // renderer's pointer, and only then are the SDL renderer and its window destroyed.
  renderer_.Attach(nullptr);
  areaPresenter_.reset();
  SDL_DestroyRenderer(sdlRenderer_);
  sdlRenderer_ = nullptr;
  SDL_DestroyWindow(window_);
  window_ = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool WindowBackend::PumpEvents(double waitSeconds) {
  // The game decides whether the display may dim while it runs.
  if (window_ && SDL_IsScreenSaverEnabled() != (Screen::sleepAllowed ? SDL_TRUE : SDL_FALSE))
    Screen::sleepAllowed ? SDL_EnableScreenSaver() : SDL_DisableScreenSaver();
  SDL_Event event;
  // Whole milliseconds: 0.25 s waits up to 250 ms, while anything under 1 ms becomes 0 and skips
  // the wait. The first event to arrive ends the wait, and the loop below drains the rest.
  const int waitMs = static_cast<int>(waitSeconds * 1000);
  if (window_ && waitMs > 0 && SDL_WaitEventTimeout(&event, waitMs)) Handle(event);
  while (window_ && SDL_PollEvent(&event)) Handle(event);
  // A game that does not run in the background stands still, waiting, until it is restored.
  while (window_ && minimised_ && !closed_ && !Screen::runInBackground && SDL_WaitEvent(&event)) Handle(event);
  return window_ && !closed_;
}

// The idle wait comes before the pacer's. After a long sleep the pacer's deadline has passed, so
// it adds no further delay, and the longest idle wait (0.25 s) stays under its cap of 1/3 s, so
// that sleep alone loses no game time.
bool WindowBackend::RunFrame() {
  if (!PumpEvents(idle_.WaitSeconds())) return false;
  RunEngineFrame(pacer_.Wait());
  return true;
}

// The flag gathers events handled before the frame and any picture change during it, so it is read
// and cleared only after Engine::Frame returns.
void WindowBackend::RunEngineFrame(float seconds) {
  Engine::Frame(seconds);
  idle_.FrameDone(active_);
  active_ = false;
}

void WindowBackend::Present() {
  if (window_ && renderer_.Present()) active_ = true;
}

void WindowBackend::Closed() {
  // Closing the last window makes SDL send both a window close and a quit event; the flag lets
  // just one Quit notice through.
  if (closed_) return;
  closed_ = true;
  Engine::PostNotice(AppNotice::Quit);
}

void WindowBackend::Handle(const SDL_Event& e) {
  // Any event counts as activity, even one ignored below, and brings back the full frame rate.
  active_ = true;
  auto at = [](int x, int y) { return Screen::DeviceToReference({static_cast<float>(x), static_cast<float>(y)}); };
  switch (e.type) {
    case SDL_QUIT: Closed(); break;
    case SDL_WINDOWEVENT: HandleWindowEvent(e); break;
    case SDL_APP_WILLENTERBACKGROUND: Engine::PostNotice(AppNotice::Pause); break;
    case SDL_APP_DIDENTERFOREGROUND: Engine::PostNotice(AppNotice::Resume); break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button != SDL_BUTTON_LEFT) break;
      // Moves and releases are passed on only after a left press was seen here, so a drag that
      // began outside the window starts no gesture.
      pointerDown_ = true;
      TextInput::PressedAt(at(e.button.x, e.button.y));
      // SDL turns a touch into mouse events too, marked with the touch device's id.
      EventSystem::Get().PointerDown(at(e.button.x, e.button.y),
                                     e.button.which == SDL_TOUCH_MOUSEID ? PointerSource::Touch : PointerSource::Mouse);
      break;
    case SDL_MOUSEMOTION:
      if (pointerDown_) EventSystem::Get().PointerMove(at(e.motion.x, e.motion.y));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button != SDL_BUTTON_LEFT || !pointerDown_) break;
      pointerDown_ = false;
      EventSystem::Get().PointerUp(at(e.button.x, e.button.y));
      break;
    case SDL_TEXTINPUT:
      if (TextInput* field = TextInput::Focused()) field->InsertText(e.text.text);
      break;
    case SDL_KEYDOWN: HandleKey(e); break;
    // SDL reports here that render target contents or textures were lost, so what was drawn
    // earlier cannot be relied on.
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET: renderer_.Invalidate(true); break;
    default: break;
  }
}

void WindowBackend::HandleWindowEvent(const SDL_Event& e) {
  switch (e.window.event) {
    case SDL_WINDOWEVENT_CLOSE: Closed(); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: Engine::PostNotice(AppNotice::FocusGained); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: Engine::PostNotice(AppNotice::FocusLost); break;
    case SDL_WINDOWEVENT_MINIMIZED:
      minimised_ = true;
      Engine::PostNotice(AppNotice::Pause);
      break;
    case SDL_WINDOWEVENT_RESTORED:
      // SDL also sends this when a maximised window returns to normal size; without the check,
      // Resume would be posted with no Pause before it.
      if (!minimised_) break;
      minimised_ = false;
      Engine::PostNotice(AppNotice::Resume);
      break;
    // SDL sends this for sizes set by the program as well as by the user, so a canvas fitted
    // through SDL_SetWindowSize updates Screen here too.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      Screen::width = e.window.data1;
      Screen::height = e.window.data2;
      renderer_.Invalidate();
      KeepPlacement();
      break;
    case SDL_WINDOWEVENT_MOVED: KeepPlacement(); break;
    case SDL_WINDOWEVENT_EXPOSED: renderer_.Invalidate(); break;
    default: break;
  }
}

// Keys are offered in order: an open alert, then Back, then the focused text field, or the Turn
// key when no field has focus.
void WindowBackend::HandleKey(const SDL_Event& e) {
  const SDL_Keycode key = e.key.keysym.sym;
  // An open alert answers Enter and Esc before anything under it hears a key.
  if ((key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_ESCAPE) && AlertDialog::AnswerKey()) return;
  TextInput* field = TextInput::Focused();
  if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) {
    // A held key repeats its event; only the first press counts. Back is pressed even while a
    // field has focus.
    if (!e.key.repeat) Keys::Press(Key::Back);
    return;
  }
  if (!field) {
    // While a field takes typing, Space and R are letters.
    if ((key == SDLK_SPACE || key == SDLK_r) && !e.key.repeat) Keys::Press(Key::Turn);
    return;
  }
  switch (key) {
    case SDLK_BACKSPACE: field->Backspace(); break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: field->Submit(); break;
    case SDLK_v:
      // Ctrl or the Command key with V pastes. A plain V does nothing here, since its letter
      // arrives as an SDL_TEXTINPUT event.
      if (e.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) {
        if (char* pasted = SDL_GetClipboardText()) {
          field->InsertText(pasted);
          // SDL allocates the clipboard text for the caller, who must release it with SDL_free.
          SDL_free(pasted);
        }
      }
      break;
    default: break;
  }
}

// The box has no parent and SDL allows it before initialisation, so it can report a failure when
// no window could be opened. True means it was shown.
bool WindowBackend::ShowStartupAlert(const std::string& title, const std::string& message) {
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) == 0;
}

}  // namespace engine
