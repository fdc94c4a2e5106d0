#pragma once
// Frame clocks (game time with a time scale, unscaled time), the wall clock with a test offset,
// and the seedable random source.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <random>

namespace engine {

class Time {
 public:
  static float deltaTime;          // game seconds of the current frame (unscaled × timeScale)
  static float unscaledDeltaTime;  // real seconds of the current frame
  static double time;              // game seconds since start
  static double unscaledTime;      // unscaled seconds since start
  static float timeScale;
  static int64_t frameCount;
  static int targetFrameRate;

  // Step 1 of every frame.
  static void Advance(float unscaledDt);
  static void Reset();
};

// The wall clock the game reads for dates and countdowns. Tests and the driver move it. It may be
// read from any thread (a simulation's embedded rule server keeps its time).
class WallClock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;
  static TimePoint Now();
  static int64_t NowUnixSeconds();
  static void AdvanceSeconds(double seconds);
  // Pin the clock to a fixed moment (tests); the offset still applies on top.
  static void Freeze(std::optional<TimePoint> at);
  static void Reset();

 private:
  static constexpr int64_t kNotFrozen = INT64_MIN;
  static std::atomic<int64_t> offsetMicros_;
  static std::atomic<int64_t> frozenMicros_;  // since the epoch; kNotFrozen: the system clock
};

// Uniform random numbers; unseeded in normal play, seeded by tests and `--seed`.
class Random {
 public:
  static void Seed(uint64_t seed);
  static void SeedFromDevice();
  // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // Float in [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive);
  static float Value();  // [0, 1]
  static std::mt19937_64& Engine();
};

}  // namespace engine
