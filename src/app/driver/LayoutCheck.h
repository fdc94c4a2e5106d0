#pragma once
// Looks over what the screen shows now for the layout faults a player notices at once: a text
// that does not fit its box (it wraps past its height or runs wider than its width) and two
// buttons that a finger can reach and whose boxes overlap or nearly touch. Each fault is one
// readable line.
#include <string>
#include <vector>

class LayoutCheck {
 public:
  static std::vector<std::string> Faults();
};
