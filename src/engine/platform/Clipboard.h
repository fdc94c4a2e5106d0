#pragma once
// The system clipboard while the window's video system runs; headless, an in-process buffer
// that tests and the driver read back.
#include <string>

namespace engine {

class Clipboard {
 public:
  static void SetText(const std::string& text);
  static std::string GetText();
  static void Reset();  // empties the in-process buffer
};

}  // namespace engine
