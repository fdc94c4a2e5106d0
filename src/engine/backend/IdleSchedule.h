#pragma once
// How long a window may wait for input before it needs its next frame. While something moves
// or has just moved, the picture changed or input came, not at all: frames run at the full
// rate. Once a few frames in a row were quiet, until the earliest timer (a routine's wait, a
// tween's delay, a component's request), and never longer than kLongestWait, so anything
// counting time without saying so is late by a quarter of a second at most.
namespace engine {

class IdleSchedule {
 public:
  static constexpr double kLongestWait = 0.25;
  static constexpr int kSettleFrames = 3;

  // After each frame: whether its picture changed or input arrived for it.
  void FrameDone(bool active);
  // Seconds to wait for input before running the next frame; 0 runs it as soon as the pace allows.
  double WaitSeconds() const;

 private:
  int quietFrames_ = 0;
};

}  // namespace engine
