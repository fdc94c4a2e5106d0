#include "engine/backend/HeadlessRunner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <thread>

#include "engine/backend/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/Http.h"

namespace engine {

void HeadlessRunner::RunFrames(int64_t count) {
  const auto frame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrameSeconds));
  // Paced from the frame before, whichever command ran it: a frame after a still spell runs at
  // once (the first of a run among them), and frames that fell behind catch up. Simulated frames
  // need no clock, so it is read at the first paced frame.
  std::optional<Clock::time_point> paced;
  for (int64_t i = 0; i < count && !Engine::QuitDelivered(); ++i) {
    if (simulated) {
      RunSimulatedFrame(kFrameSeconds);
      continue;
    }
    if (!paced) paced = std::max(lastFrame_, Clock::now() - frame);
    auto& deadline = *paced;
    if (Http::InFlight() > 0) {
      deadline += frame;
      std::this_thread::sleep_until(deadline);
    } else {
      deadline = Clock::now();
    }
    lastFrame_ = deadline;
    Engine::Frame(kFrameSeconds);
  }
}

void HeadlessRunner::RunSimulatedFrame(float seconds) {
  SettleNetwork();
  WallClock::AdvanceSeconds(seconds);
  Engine::Frame(seconds);
}

void HeadlessRunner::SettleNetwork() {
  if (Http::InFlight() == 0) return;  // most frames: nothing to wait for, and no clock to read
  const auto limit = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kSettleLimitSeconds));
  while (Http::InFlight() > 0 && Clock::now() < limit) {
    Http::Poll();
    if (Http::InFlight() > 0) std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
}

// Rounds to the nearest frame: 0.5 s gives 30 frames, 0.005 s gives none.
void HeadlessRunner::RunSeconds(double seconds) {
  RunFrames(static_cast<int64_t>(std::llround(seconds / kFrameSeconds)));
}

}  // namespace engine
