#pragma once
// Runs frames without a window: as fast as asked, except that while an HTTP request is in
// flight each frame waits for its 1/60 s of real time, so network time-outs and game time agree.
#include <cstdint>

namespace engine {

class HeadlessRunner {
 public:
  static constexpr float kFrameSeconds = 1.f / 60.f;
  void RunFrames(int64_t count);
  void RunSeconds(double seconds);
};

}  // namespace engine
