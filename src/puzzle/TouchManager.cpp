/*
 * Polls the pointer on each Update and relays it to the subscribed handlers as at most one event a
 * frame. A press takes precedence over a release, and a release over a movement.
 */
#include "puzzle/TouchManager.h"

#include "engine/ui/EventSystem.h"
#include "engine/core/World.h"

namespace puzzle {

// Copies the current list, or starts an empty one, and swaps in the longer copy. A handler added
// twice is called twice.
void TouchManager::Subscribe(HandlerList& event, Handler handler) {
  auto next = std::make_shared<std::vector<Handler>>(event ? *event : std::vector<Handler>{});
  next->push_back(std::move(handler));
  event = std::move(next);
}

void TouchManager::ClearAll() { OnTouchDown = OnTouchUp = OnTouchDrag = nullptr; }

TouchManager* TouchManager::Instance() {
  if (!instance_) instance_ = engine::World::Get().FindObjectOfType<TouchManager>();
  return instance_;
}

void TouchManager::OnDisable() {
  // Only the current instance clears the pointer, so one enabled later stays in place.
  if (instance_ == this) instance_ = nullptr;
}

void TouchManager::Raise(const HandlerList& event, const TouchDelegate& touch) {
  HandlerList handlers = event;  // a handler that unsubscribes does not cut this call short
  if (!handlers) return;
  for (auto& h : *handlers) h(touch);
}

void TouchManager::Update() {
  auto& input = engine::EventSystem::Get();
  // The release frame counts too, since the pointer is already up by then.
  bool present = input.IsPointerDown() || input.ReleasedThisFrame();
  if (!present) return;
  TouchDelegate touch{input.PointerPosition(), TouchDelegate::Phase::Began};
  if (input.PressedThisFrame()) {
    touch.position = input.PressedPosition();
    Raise(OnTouchDown, touch);
  } else if (input.ReleasedThisFrame()) {
    touch.phase = TouchDelegate::Phase::Ended;
    Raise(OnTouchUp, touch);
  } else if (input.MovedThisFrame()) {
    touch.phase = TouchDelegate::Phase::Moved;
    Raise(OnTouchDrag, touch);
  }
}

}  // namespace puzzle
