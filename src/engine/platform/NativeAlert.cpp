#include "engine/platform/NativeAlert.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
std::deque<Alert>& Alerts() {
  static std::deque<Alert> alerts;
  return alerts;
}
}  // namespace

void NativeAlert::Show(std::string title, std::string message, std::string button, std::function<void()> onOk) {
  Log::Info("alert: {}: {}", title, message);
  static uint64_t serial = 0;
  Alerts().push_back({std::move(title), std::move(message), std::move(button), std::move(onOk), ++serial});
}

const Alert* NativeAlert::Current() { return Alerts().empty() ? nullptr : &Alerts().front(); }
const std::deque<Alert>& NativeAlert::Queue() { return Alerts(); }

bool NativeAlert::PressOk() {
  if (Alerts().empty()) return false;
  // Taken off the queue first, so an action that shows another alert queues it behind the rest.
  Alert closed = std::move(Alerts().front());
  Alerts().pop_front();
  if (closed.onOk) World::Guard("alert action", closed.onOk);
  return true;
}

void NativeAlert::Reset() { Alerts().clear(); }

}  // namespace engine
