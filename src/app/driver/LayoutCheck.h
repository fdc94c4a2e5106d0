#pragma once
// Looks over what the screen shows now for the layout faults a player notices at once: a text
// that does not fit its box (it wraps past its height or runs wider than its width), two
// buttons that a finger can reach and whose boxes overlap or nearly touch, and a button that
// something else of its own popup or screen covers. Each fault is one readable line.
#include <string>
#include <vector>

class LayoutCheck {
 public:
  static std::vector<std::string> Faults();
};
