#pragma once
// The screen as the game sees it: every canvas is laid out on a 1080 × 1920 reference surface
// whose centre is the world origin (y up), scaled to the window or the PNG being rendered.
// The orthographic main camera shows 10 world units from bottom to top, so one world unit is
// 192 reference pixels on every window size.
#include "engine/core/Math.h"

namespace engine {

struct Screen {
  static constexpr float kReferenceWidth = 1080;
  static constexpr float kReferenceHeight = 1920;
  static constexpr float kWorldUnitsHigh = 10;
  static constexpr float kPixelsPerUnit = kReferenceHeight / kWorldUnitsHigh;

  // Output size in device pixels (window or headless render target).
  static int width;
  static int height;
  static bool sleepAllowed;
  static bool runInBackground;  // whether frames go on while the window is minimised

  // Device pixels (origin top-left, y down) to reference space (origin centre, y up) and back.
  static Vec2 DeviceToReference(Vec2 device);
  static Vec2 ReferenceToDevice(Vec2 reference);
  static float DeviceScale();  // device pixels per reference pixel
  // World units to reference space and back.
  static Vec2 WorldToReference(Vec2 world) { return world * kPixelsPerUnit; }
  static Vec2 ReferenceToWorld(Vec2 ref) { return ref / kPixelsPerUnit; }
};

}  // namespace engine
