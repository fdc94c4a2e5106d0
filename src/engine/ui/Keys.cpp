#include "engine/ui/Keys.h"

#include <utility>

namespace engine {

void Keys::Press(Key key) { queue_.push_back(key); }

void Keys::SetHandler(std::function<void(Key)> handler) { handler_ = std::move(handler); }

void Keys::Process() {
  // A handler may press keys again: those wait for the next frame.
  std::vector<Key> pressed;
  pressed.swap(queue_);
  if (!handler_) return;
  for (Key key : pressed) handler_(key);
}

void Keys::Reset() {
  queue_.clear();
  handler_ = nullptr;
}

}  // namespace engine
