#pragma once
// The tutorial's pictures: the pointing hand and the dark overlays with windows cut out.
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

class TutorialArt {
 public:
  // A cartoon hand pointing up; its fingertip lies at kFingertip (share of width from the left,
  // of height from the bottom), which is where the hand object's pivot goes.
  static constexpr int kHandWidth = 160, kHandHeight = 212;
  static constexpr engine::Vec2 kFingertip{0.36f, 0.92f};
  static const std::shared_ptr<engine::Sprite>& Hand();
  // A dimmed surface of `surface` reference pixels, with a soft-edged rounded window over each
  // rectangle (origin at the surface's centre, y up). Drawn at half the reference resolution.
  static std::shared_ptr<engine::Sprite> Overlay(const std::vector<engine::Rect>& windows, engine::Color dim,
                                                 engine::Vec2 surface);
};
