#pragma once
// Timed routines for components: a one-second tick and a delayed action. The caller starts them
// with StartCoroutine, so they end with (and stop with) the component that runs them.
#include <functional>

#include "engine/core/Routine.h"

class MonoHelper {
 public:
  // Forever: wait one second of game time, then call onUpdate. Ends only when stopped.
  static engine::Routine DoEverySeconds(std::function<void()> onUpdate);
  // Waits `seconds` of game time (0 still waits one frame), then calls the callback if given.
  static engine::Routine DoSomeThing(float seconds, std::function<void()> callback);
};
