/*
 * Runs frames in a loop until the count is reached or a quit notice has been delivered. Real runs
 * sleep only while a request is in flight; simulated runs settle the network first and do not pace
 * their frames.
 */
#include "engine/backend/HeadlessRunner.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "engine/backend/Engine.h"
#include "engine/core/Time.h"
#include "engine/platform/Http.h"

namespace engine {

void HeadlessRunner::RunFrames(int64_t count) {
  using Clock = std::chrono::steady_clock;
  auto frame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrameSeconds));
  auto deadline = Clock::now();
  for (int64_t i = 0; i < count && !Engine::QuitDelivered(); ++i) {
    if (simulated) {
      RunSimulatedFrame(kFrameSeconds);
      continue;
    }
    if (Http::InFlight() > 0) {
      deadline += frame;
      std::this_thread::sleep_until(deadline);
    } else {
      // Moves the schedule up to now, so the first frame paced for a later request still waits a
      // whole slice.
      deadline = Clock::now();
    }
    Engine::Frame(kFrameSeconds);
  }
}

void HeadlessRunner::RunSimulatedFrame(float seconds) {
  SettleNetwork();
  WallClock::AdvanceSeconds(seconds);
  Engine::Frame(seconds);
}

void HeadlessRunner::SettleNetwork() {
  using Clock = std::chrono::steady_clock;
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
