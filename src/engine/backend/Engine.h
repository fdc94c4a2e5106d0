#pragma once
// The frame loop. One frame, in order:
//  1. clocks advance (unscaled, and game time = unscaled × time scale)
//  2. application notices (pause, focus, quit) reach every component
//  3. input becomes click and drag events
//  4. Start of components that have not started
//  5. overlap enter and exit
//  6. Update of every live component, in creation order
//  7. routines waiting for a frame, time or a predicate resume; tweens and delayed calls advance
//  8. render, then routines waiting for the end of the frame resume
//  9. deferred destruction, then a requested scene load
#include <functional>
#include <vector>

namespace engine {

enum class AppNotice { Pause, Resume, FocusLost, FocusGained, Quit };

class Engine {
 public:
  static void Frame(float unscaledDt);
  static void PostNotice(AppNotice notice);
  // The backend's drawing for step 8 (the window draws; headless leaves it empty).
  static void SetRenderHook(std::function<void()> render);
  // Set once a quit notice has been delivered; the backend then ends the process.
  static bool QuitDelivered();

  // Resets every piece of process-wide state (the scene tree, clocks, routines, tweens,
  // input, overlaps, and every value registered with ProcessReset), so tests start afresh in
  // one process.
  static void ResetAll();
};

}  // namespace engine
