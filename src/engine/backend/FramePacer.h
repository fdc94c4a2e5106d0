#pragma once
// Keeps a windowed game at a steady frame rate: waits out the rest of each frame's time slice
// and tells how long the frame really took.
#include <chrono>

namespace engine {

class FramePacer {
 public:
  // Frames longer than this (a dragged window, a debugger stop) count as this long, so game
  // time does not leap ahead.
  static constexpr float MAX_FRAME_SECONDS = 1.f / 3;

  // Sleeps until 1/fps after the previous call (fps ≤ 0: Time::targetFrameRate, else 60) and
  // returns the seconds since the previous call, capped.
  float Wait(int fps = 0);

 private:
  using Clock = std::chrono::steady_clock;
  Clock::time_point last_{};
  Clock::time_point deadline_{};
};

}  // namespace engine
