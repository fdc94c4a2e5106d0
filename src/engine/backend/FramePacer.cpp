#include "engine/backend/FramePacer.h"

#include <algorithm>
#include <thread>

#include "engine/core/Time.h"

namespace engine {

float FramePacer::Wait(int fps) {
  if (fps <= 0) fps = Time::targetFrameRate > 0 ? Time::targetFrameRate : 60;
  auto slice = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
  auto now = Clock::now();
  if (last_ == Clock::time_point{}) {
    last_ = now;
    deadline_ = now + slice;
    return 1.f / fps;
  }
  if (now < deadline_) std::this_thread::sleep_until(deadline_);
  now = Clock::now();
  // A frame that overran starts a fresh slice instead of rushing to catch up.
  deadline_ = std::max(deadline_, now) + slice;
  float dt = std::chrono::duration<float>(now - last_).count();
  last_ = now;
  return std::min(dt, MAX_FRAME_SECONDS);
}

}  // namespace engine
