#pragma once
// A virtual X display of the benchmark's own, for measuring a real window: Xvfb on a display
// number it picks itself (told back through a pipe), stopped when the program ends.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

namespace bench {

class XvfbDisplay {
 public:
  // Whether an Xvfb program is on the PATH.
  static bool Installed() {
    std::istringstream path(std::getenv("PATH") ? std::getenv("PATH") : "");
    for (std::string dir; std::getline(path, dir, ':');)
      if (!dir.empty() && access((std::filesystem::path(dir) / "Xvfb").c_str(), X_OK) == 0) return true;
    return false;
  }

  // One display for the whole program, large enough for a 2160 × 3840 window; its DISPLAY is
  // set for SDL. Empty when it could not start.
  static const std::string& Shared() {
    static XvfbDisplay display(2160, 3840);
    return display.name_;
  }

  ~XvfbDisplay() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  XvfbDisplay(const XvfbDisplay&) = delete;
  XvfbDisplay& operator=(const XvfbDisplay&) = delete;

 private:
  XvfbDisplay(int width, int height) {
    int told[2];
    if (pipe(told) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(told[0]);
      const std::string fd = std::to_string(told[1]), screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(told[1]);
    std::string number;
    pollfd p{told[0], POLLIN, 0};
    char c = 0;
    while (poll(&p, 1, 10000) > 0 && read(told[0], &c, 1) == 1 && c != '\n') number += c;
    close(told[0]);
    if (number.empty()) return;
    name_ = ":" + number;
    setenv("DISPLAY", name_.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
  }

  pid_t pid_ = -1;
  std::string name_;
};

}  // namespace bench
