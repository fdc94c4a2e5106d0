#pragma once
// Runs frames without a window: as fast as asked, except that while an HTTP request is in
// flight no frame starts sooner than 1/60 s of real time after the one before, so network
// time-outs and game time agree.
// A simulation instead settles the network before each frame and moves a frozen wall clock with
// game time, so the same inputs give the same run however fast the machine answers.
#include <chrono>
#include <cstdint>

namespace engine {

class HeadlessRunner {
 public:
  static constexpr float kFrameSeconds = 1.f / 60.f;
  void RunFrames(int64_t count);
  void RunSeconds(double seconds);
  // One frame of `seconds`; in a simulation only (the real-time pacing is per 1/60 s frame).
  void RunSimulatedFrame(float seconds);

  // Simulation: every request in flight gets its answer (real time, up to `kSettleLimitSeconds`)
  // before a frame runs, and the wall clock, frozen by the caller, advances with each frame.
  bool simulated = false;
  // Longer than any request's own time-out, so that a slow answer on a loaded machine still
  // lands before the same frame as on a fast one; the limit only keeps a request without a
  // time-out from hanging the run.
  static constexpr double kSettleLimitSeconds = 60;

 private:
  using Clock = std::chrono::steady_clock;
  void SettleNetwork();
  Clock::time_point lastFrame_{};  // when the last paced frame was due

};

}  // namespace engine
