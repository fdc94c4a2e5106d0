#include "engine/core/Screen.h"

#include <algorithm>

namespace engine {

int Screen::width = 540;
int Screen::height = 960;
bool Screen::sleepAllowed = true;
bool Screen::runInBackground = true;

// The reference surface keeps its 9:16 shape and is centred in the output (letterboxed).
float Screen::DeviceScale() {
  return std::min(width / kReferenceWidth, height / kReferenceHeight);
}

Vec2 Screen::DeviceToReference(Vec2 device) {
  float s = DeviceScale();
  return {(device.x - width * 0.5f) / s, (height * 0.5f - device.y) / s};
}

Vec2 Screen::ReferenceToDevice(Vec2 ref) {
  float s = DeviceScale();
  return {width * 0.5f + ref.x * s, height * 0.5f - ref.y * s};
}

}  // namespace engine
