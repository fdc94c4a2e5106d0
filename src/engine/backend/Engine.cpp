/*
 * Runs each frame as a fixed sequence of calls into the engine's subsystems and holds what must
 * last between frames: the queued notices, the render hook and the quit flag. PostNotice only
 * queues, and the next Frame delivers, so components hear of a pause or quit inside the loop.
 * Several stages run through World::Guard under a label of their own.
 */
#include "engine/backend/Engine.h"

#include "engine/ui/EventSystem.h"
#include "engine/ui/Keys.h"
#include "engine/platform/Audio.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/Device.h"
#include "engine/platform/Http.h"
#include "engine/platform/NativeAlert.h"
#include "engine/ui/Overlap.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Prefs.h"
#include "engine/core/FrameRequests.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessReset.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"

namespace engine {

namespace {
struct EngineState {
  std::vector<AppNotice> notices;
  std::function<void()> render;
  bool quitDelivered = false;
};
// Built on first use, so a call made during static initialisation finds it ready.
EngineState& S() {
  static EngineState s;
  return s;
}

void Deliver(AppNotice n) {
  World::Get().ForEachActiveComponent([n](Component* c) {
    World::Guard("application notice", [&] {
      switch (n) {
        case AppNotice::Pause: c->OnApplicationPause(true); break;
        case AppNotice::Resume: c->OnApplicationPause(false); break;
        case AppNotice::FocusLost: c->OnApplicationFocus(false); break;
        case AppNotice::FocusGained: c->OnApplicationFocus(true); break;
        case AppNotice::Quit: c->OnApplicationQuit(); break;
      }
    });
  });
  // Set after the whole walk, so a runner polling QuitDelivered stops only once the active
  // components have been told.
  if (n == AppNotice::Quit) S().quitDelivered = true;
}
}  // namespace

void Engine::Frame(float unscaledDt) {
  auto& world = World::Get();
  Time::Advance(unscaledDt);
  FrameRequests::BeginFrame();
  // The queue is moved out first: a notice posted by a handler joins the next frame's queue
  // instead of growing the vector being walked.
  auto notices = std::move(S().notices);
  S().notices.clear();
  for (AppNotice n : notices) Deliver(n);
  World::Guard("input", [] { EventSystem::Get().Process(); });
  World::Guard("keys", [] { Keys::Process(); });
  world.RunStarts();
  World::Guard("overlaps", [] { Overlaps::Step(); });
  world.RunUpdates();
  World::Guard("http", [] { Http::Poll(); });
  Routines::ResumeFrame();
  World::Guard("tweens", [] { Tweens::Advance(); });
  if (S().render) World::Guard("render", S().render);
  Routines::ResumeEndOfFrame();
  world.FlushDestroyed();
  SceneManager::ApplyPendingLoad();
}

void Engine::PostNotice(AppNotice notice) { S().notices.push_back(notice); }
void Engine::SetRenderHook(std::function<void()> render) { S().render = std::move(render); }
bool Engine::QuitDelivered() { return S().quitDelivered; }

// Leaves the render hook installed, so an open window keeps drawing afterwards. The notices are
// cleared near the end, which also drops any posted during the resets above.
void Engine::ResetAll() {
  ProcessReset::RunAll();
  World::Get().DestroyAll();
  Routines::Reset();
  Tweens::Reset();
  EventSystem::Get().Reset();
  Keys::Reset();
  Overlaps::Reset();
  Prefs::Reset();
  Audio::Reset();
  Haptics::Reset();
  Http::Reset();
  NativeAlert::Reset();
  Clipboard::Reset();
  Device::Reset();
  Network::Reset();
  SceneManager::Reset();
  Time::Reset();
  FrameRequests::Reset();
  WallClock::Reset();
  Screen::runInBackground = true;
  Log::SetEnabled(true);
  S().notices.clear();
  S().quitDelivered = false;
}

}  // namespace engine
