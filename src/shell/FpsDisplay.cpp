/*
 * Runs an endless routine that counts the frames passed during each wait and divides them by the
 * unscaled time it took.
 */
#include "shell/FpsDisplay.h"

#include <cmath>

#include "engine/core/Time.h"

namespace shell {

void FpsDisplay::Start() { StartCoroutine(Measure()); }

std::string FpsDisplay::Format(double framesPerSecond) {
  return std::to_string(static_cast<long long>(std::llround(framesPerSecond))) + " FPS";
}

engine::Routine FpsDisplay::Measure() {
  for (;;) {
    int64_t frames = engine::Time::frameCount;
    double since = engine::Time::unscaledTime;
    co_await engine::WaitForSeconds{updateFrequency};
    // The wait can overrun, so the measured time is the divisor: 61 frames in 1.016 seconds show
    // as "60 FPS".
    double seconds = engine::Time::unscaledTime - since;
    if (text && seconds > 0) text->text = Format(static_cast<double>(engine::Time::frameCount - frames) / seconds);
  }
}

}  // namespace shell
