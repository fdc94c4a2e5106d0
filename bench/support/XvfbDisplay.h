#pragma once
// The window benchmarks' X display: one Xvfb of the program's own for the whole run, large
// enough for a 2160 × 3840 window, made the display SDL opens; stopped when the program ends.
#include <cstdlib>
#include <string>

#include "support/XvfbServer.h"

namespace bench {

class XvfbDisplay {
 public:
  // Its name, with DISPLAY and SDL's video driver set for it; empty when it could not start.
  static const std::string& Shared() {
    struct Chosen {
      XvfbServer server{2160, 3840};
      Chosen() {
        if (server.Display().empty()) return;
        setenv("DISPLAY", server.Display().c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
      }
    };
    static const Chosen chosen;
    return chosen.server.Display();
  }
};

}  // namespace bench
