#pragma once
// A virtual X display of the caller's own (Xvfb, no window manager), for a real window in a
// test or a benchmark: Xvfb picks a free display number itself and prints it on its standard
// output; it is stopped with the object.
//
//   XvfbServer xvfb(1600, 1200);
//   ASSERT_FALSE(xvfb.Display().empty());   // ":N", for DISPLAY
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>

#include "support/ChildProcess.h"

class XvfbServer {
 public:
  // Whether an Xvfb program is on the PATH (Debian's package xvfb).
  static bool Installed() {
    std::istringstream path(std::getenv("PATH") ? std::getenv("PATH") : "");
    for (std::string dir; std::getline(path, dir, ':');)
      if (!dir.empty() && ::access((std::filesystem::path(dir) / "Xvfb").c_str(), X_OK) == 0) return true;
    return false;
  }

  // A screen of width × height at 24 bits. Display() is empty when it did not start.
  XvfbServer(int width, int height) {
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    xvfb.Start({"Xvfb", "-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp"}, {.out = ChildProcess::PIPE});
    // Its number, once it accepts clients; the pipe closes early when it cannot start, and the
    // bound only keeps a server that hangs from hanging the caller.
    const std::optional<std::string> number = xvfb.ReadLine(std::chrono::seconds(30));
    if (number && !number->empty()) display = ":" + *number;
  }
  // SIGTERM lets it remove its lock file and socket.
  ~XvfbServer() { xvfb.Stop(); }
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  const std::string& Display() const { return display; }

 private:
  ChildProcess xvfb;
  std::string display;
};
