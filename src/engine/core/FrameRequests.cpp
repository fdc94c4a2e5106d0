/*
 * Holds the earliest requested frame as one number, dueIn, which requests can only lower until
 * BeginFrame sets it back to infinity. SecondsUntilDue weighs it against the routines and tweens.
 */
#include "engine/core/FrameRequests.h"

#include <algorithm>
#include <limits>

#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"

namespace engine {

namespace {
constexpr double kNever = std::numeric_limits<double>::infinity();
double dueIn = kNever;  // real seconds from the current frame
}  // namespace

void FrameRequests::Next() { dueIn = 0; }
void FrameRequests::AfterGameSeconds(double seconds) { AfterRealSeconds(GameToReal(seconds)); }
void FrameRequests::AfterRealSeconds(double seconds) { dueIn = std::min(dueIn, std::max(0.0, seconds)); }

double FrameRequests::GameToReal(double gameSeconds) {
  // Tested before the scale, so time already due gives 0 even while paused. At scale 0.5, 2 game
  // seconds take 4 real ones.
  if (gameSeconds <= 0) return 0;
  return Time::timeScale > 0 ? gameSeconds / Time::timeScale : kNever;
}

double FrameRequests::SecondsUntilDue() {
  return std::min({dueIn, Routines::SecondsUntilDue(), Tweens::SecondsUntilDue()});
}

void FrameRequests::BeginFrame() { dueIn = kNever; }
void FrameRequests::Reset() { BeginFrame(); }

}  // namespace engine
