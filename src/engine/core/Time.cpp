/*
 * Holds the frame clocks, the adjustable wall clock and the shared random engine. Advance derives
 * both frame clocks from one real step, while the wall clock runs independently of frames. Random
 * draws all come from one engine, so a seed fixes the sequence that follows.
 */
#include "engine/core/Time.h"

namespace engine {

float Time::deltaTime = 0;
float Time::unscaledDeltaTime = 0;
double Time::time = 0;
double Time::unscaledTime = 0;
float Time::timeScale = 1;
int64_t Time::frameCount = 0;
int Time::targetFrameRate = 60;

void Time::Advance(float unscaledDt) {
  unscaledDeltaTime = unscaledDt;
  // With a step of 0.02 and a scale of 0.5, game time gains 0.01 and unscaled time 0.02; at scale
  // 0 only game time stands still.
  deltaTime = unscaledDt * timeScale;
  unscaledTime += unscaledDt;
  time += deltaTime;
  ++frameCount;
}

void Time::Reset() {
  deltaTime = unscaledDeltaTime = 0;
  time = unscaledTime = 0;
  timeScale = 1;
  frameCount = 0;
  targetFrameRate = 60;
}

std::atomic<int64_t> WallClock::offsetMicros_{0};
std::atomic<int64_t> WallClock::frozenMicros_{WallClock::kNotFrozen};

WallClock::TimePoint WallClock::Now() {
  using namespace std::chrono;
  const int64_t frozen = frozenMicros_.load();
  const TimePoint base = frozen == kNotFrozen ? system_clock::now() : TimePoint(duration_cast<system_clock::duration>(microseconds(frozen)));
  // The offset is added to a frozen base too, so 60 s advanced before or after freezing reads as
  // 60 s past the pinned moment.
  return base + duration_cast<system_clock::duration>(microseconds(offsetMicros_.load()));
}

int64_t WallClock::NowUnixSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(Now().time_since_epoch()).count();
}

void WallClock::AdvanceSeconds(double seconds) { offsetMicros_ += static_cast<int64_t>(seconds * 1e6); }

void WallClock::Freeze(std::optional<TimePoint> at) {
  using namespace std::chrono;
  frozenMicros_ = at ? duration_cast<microseconds>(at->time_since_epoch()).count() : kNotFrozen;
}

void WallClock::Reset() {
  offsetMicros_ = 0;
  frozenMicros_ = kNotFrozen;
}

std::mt19937_64& Random::Engine() {
  static std::mt19937_64 rng{std::random_device{}()};
  return rng;
}

void Random::Seed(uint64_t seed) { Engine().seed(seed); }
void Random::SeedFromDevice() { Engine().seed(std::random_device{}()); }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // The distribution includes both ends, hence the minus one: Range(0, 3) yields 0, 1 or 2.
  std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
  return d(Engine());
}

float Random::Range(float minInclusive, float maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  std::uniform_real_distribution<float> d(minInclusive, maxInclusive);
  return d(Engine());
}

// The float literals matter: Range(0, 1) would pick the integer overload and always give 0.
float Random::Value() { return Range(0.f, 1.f); }

}  // namespace engine
