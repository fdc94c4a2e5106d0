#include "engine/EventSystem.h"

namespace engine {

EventSystem& EventSystem::Get() {
  static EventSystem es;
  return es;
}
void EventSystem::Process() {}
void EventSystem::Reset() {}

}  // namespace engine
