#pragma once
// The native alert: a modal dialog with a title, a message and one button. Alerts queue; the
// first one is open until its button is pressed, which runs its action and opens the next. In
// the window AlertDialog shows the open alert; headless, the driver reads and dismisses it.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

namespace engine {

struct Alert {
  std::string title;
  std::string message;
  std::string button = "OK";
  std::function<void()> onOk;
  uint64_t serial = 0;  // tells apart alerts with the same texts
};

class NativeAlert {
 public:
  static void Show(std::string title, std::string message, std::string button = "OK",
                   std::function<void()> onOk = {});
  static const Alert* Current();  // nullptr when no alert is open
  static const std::deque<Alert>& Queue();  // the open alert first
  // Closes the open alert and runs its action; false when none is open.
  static bool PressOk();
  static void Reset();
};

}  // namespace engine
