/*
 * Derives the angle from the time since enabling, so re-enabling starts a fresh burst from zero
 * rotation. Updates follow one another during a burst and pause until the next.
 */
#include "app/scenes/Wobble.h"

#include <cmath>

#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/core/FrameRequests.h"

void Wobble::OnEnable() { started_ = engine::Time::time; }

void Wobble::Update() {
  const float t = static_cast<float>(std::fmod(engine::Time::time - started_, periodSeconds));
  // Three full swings per burst, fading linearly: with the defaults, t = 0.05 gives sine 1 and
  // fade 0.917, so 11 degrees.
  const float swing = t < burstSeconds ? std::sin(t / burstSeconds * 6.f * static_cast<float>(M_PI)) : 0.f;
  const float fade = t < burstSeconds ? 1.f - t / burstSeconds : 0.f;
  transform().localRotation = degrees * swing * fade;
  // Still between bursts: the next frame that moves is the next burst's first.
  if (t < burstSeconds) engine::FrameRequests::Next();
  else engine::FrameRequests::AfterGameSeconds(periodSeconds - t);
}
