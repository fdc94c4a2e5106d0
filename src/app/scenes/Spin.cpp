/*
 * Advances the rotation by elapsed time, wraps it within one full turn, and requests another frame
 * on every update.
 */
#include "app/scenes/Spin.h"

#include <cmath>

#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/core/FrameRequests.h"

void Spin::Update() {
  transform().localRotation = std::fmod(transform().localRotation + degreesPerSecond * engine::Time::deltaTime, 360.f);
  engine::FrameRequests::Next();
}
