#pragma once
// A virtual X display of the caller's own (Xvfb, no window manager), for a real window in a
// test or a benchmark: Xvfb picks a free display number itself and tells it back through a
// pipe; it is stopped with the object.
//
//   XvfbServer xvfb(1600, 1200);
//   ASSERT_FALSE(xvfb.Display().empty());   // ":N", for DISPLAY
#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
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
    int told[2];
    if (::pipe(told) != 0) return;
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    xvfb.Start({"Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp"}, {.kept = told[1]});
    ::close(told[1]);
    // Its number, once it accepts clients; the pipe closes early when it cannot start, and the
    // bound only keeps a server that hangs from hanging the caller.
    std::string number;
    pollfd p{told[0], POLLIN, 0};
    char c = 0;
    while (::poll(&p, 1, 30000) > 0 && ::read(told[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(told[0]);
    if (!number.empty()) display = ":" + number;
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
