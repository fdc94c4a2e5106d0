/*
 * Lets a test build coloured boxes, draw the scene into an off-screen surface and compare single
 * pixels within a tolerance. A test deriving from RenderFixture builds its scene after SetUp,
 * calls Render for a surface it owns, and reads that surface with At. The screen size is static
 * and outlives a test, so the fixture puts it back afterwards.
 */
#pragma once
// Scene and pixel helpers shared by the interface tests.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/backend/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/render/Pixels.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/core/Screen.h"

namespace uitest {

using SurfacePtr = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;

// SDL_FreeSurface travels with the pointer as its deleter, so the surface is freed when its owner
// goes out of scope.
inline SurfacePtr NewSurface(int w, int h) { return {engine::Pixels::NewSurface(w, h), SDL_FreeSurface}; }

// The position is an offset from the middle of the parent, or of the screen when the parent is
// null.
inline engine::Image* Box(const std::string& name, engine::GameObject* parent, engine::Vec2 position,
                          engine::Vec2 size, engine::Color color) {
  auto* o = engine::GameObject::Create(name, parent);
  o->transform().Place({0.5f, 0.5f}, position, size);
  auto* image = o->AddComponent<engine::Image>();
  image->color = color;
  return image;
}

// Judges each channel alone, alpha included. A difference equal to the tolerance still passes.
inline ::testing::AssertionResult ColorNear(engine::Color actual, engine::Color expected, float tolerance = 0.03f) {
  auto off = [&](float a, float b) { return std::abs(a - b) > tolerance; };
  if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) || off(actual.a, expected.a))
    return ::testing::AssertionFailure() << "got (" << actual.r << ", " << actual.g << ", " << actual.b << ", "
                                         << actual.a << ") wanted (" << expected.r << ", " << expected.g << ", "
                                         << expected.b << ", " << expected.a << ")";
  return ::testing::AssertionSuccess();
}

// Renders into surfaces of a chosen size; resets the engine and the screen size around each test.
class RenderFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::ResetAll();
    savedWidth_ = engine::Screen::width;
    savedHeight_ = engine::Screen::height;
    // Background and bars get different colours, so a pixel tells which of the two is showing.
    renderer.backgroundColor = engine::Color::Rgb(0, 0, 255);
    renderer.letterboxColor = engine::Color::Rgb(0, 255, 0);
  }
  void TearDown() override {
    engine::Engine::ResetAll();
    engine::Screen::width = savedWidth_;
    engine::Screen::height = savedHeight_;
  }
  // 216 × 384 by default: 0.2 output pixels per reference pixel, no bars.
  SurfacePtr Render(int w = 216, int h = 384) {
    auto s = NewSurface(w, h);
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    // A failed draw is reported and the surface is still returned.
    EXPECT_TRUE(renderer.RenderTo(s.get()));
    return s;
  }
  // The output pixel under a reference point of a 216 × 384 frame.
  static engine::Color At(const SurfacePtr& s, engine::Vec2 reference) {
    // The smaller ratio keeps the whole reference area visible. At 216 × 384 the scale is 0.2, so
    // (300, 200) reads pixel (108 + 60, 192 - 40) = (168, 152); y is subtracted because reference
    // y points up while pixel rows run down.
    float scale = std::min(s->w / engine::Screen::kReferenceWidth, s->h / engine::Screen::kReferenceHeight);
    return engine::Pixels::Get(s.get(), static_cast<int>(s->w * 0.5f + reference.x * scale),
                               static_cast<int>(s->h * 0.5f - reference.y * scale));
  }

  engine::Renderer renderer{engine::Canvas::DrawAll};
  const engine::Color red = engine::Color::Rgb(255, 0, 0);
  const engine::Color blue = engine::Color::Rgb(0, 0, 255);
  const engine::Color green = engine::Color::Rgb(0, 255, 0);
  const engine::Color white = engine::Color::White();

 private:
  int savedWidth_ = 0, savedHeight_ = 0;
};

}  // namespace uitest
