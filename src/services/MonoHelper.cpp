/*
 * Calls a given function after timed waits, repeatedly or once; by-value parameters keep it alive
 * across each wait.
 */
#include "services/MonoHelper.h"

engine::Routine MonoHelper::DoEverySeconds(std::function<void()> onUpdate) {
  for (;;) {
    co_await engine::WaitForSeconds{1};
    if (onUpdate) onUpdate();
  }
}

engine::Routine MonoHelper::DoSomeThing(float seconds, std::function<void()> callback) {
  co_await engine::WaitForSeconds{seconds};
  if (callback) callback();
}
