/*
 * Hands out one process-wide instance, built on first use; its pointer and frame calls have no
 * effect.
 */
#include "engine/EventSystem.h"

namespace engine {

EventSystem& EventSystem::Get() {
  static EventSystem es;
  return es;
}
void EventSystem::PointerDown(Vec2) {}
void EventSystem::PointerMove(Vec2) {}
void EventSystem::PointerUp(Vec2) {}
void EventSystem::Process() {}
void EventSystem::Reset() {}

}  // namespace engine
