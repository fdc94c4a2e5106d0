/*
 * Turns the running clock into a sine wave for the graphic's alpha, then requests a further frame
 * so the breathing does not stall.
 */
#include "app/scenes/Pulse.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/core/Time.h"
#include "engine/core/FrameRequests.h"

void Pulse::Update() {
  auto* graphic = GetComponent<engine::Graphic>();
  if (!graphic || period <= 0) return;
  double phase = std::sin(engine::Time::time * 2 * M_PI / period);
  // The sine's -1 to 1 becomes 0 to 1, then low to high: with the defaults, time 0 gives 0.675.
  graphic->color.a = low + (high - low) * static_cast<float>(0.5 + 0.5 * phase);
  engine::FrameRequests::Next();
}
