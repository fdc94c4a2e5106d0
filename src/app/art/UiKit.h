#pragma once
// Small builders for the game's screens: images, labels, buttons and panels placed by anchor,
// position and size (reference pixels), in the game's look.
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Text.h"

namespace ui {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

inline constexpr Vec2 kCentre{0.5f, 0.5f};
inline constexpr Vec2 kTop{0.5f, 1.f};
inline constexpr Vec2 kBottom{0.5f, 0.f};

// An empty object placed by anchor (also its pivot), offset and size.
GameObject* Node(GameObject* parent, const std::string& name, Vec2 anchor = kCentre, Vec2 position = {0, 0},
                 Vec2 size = {100, 100});
// A root canvas filling the screen.
GameObject* Canvas(const std::string& name, int sortingOrder = 0);
engine::Image* Picture(GameObject* parent, const std::string& name, std::shared_ptr<engine::Sprite> sprite,
                       Vec2 anchor, Vec2 position, Vec2 size, Color color = Color::White());
engine::Image* Fill(GameObject* parent, const std::string& name, std::shared_ptr<engine::Sprite> sprite,
                    Color color = Color::White());  // stretched over the parent
engine::Text* Label(GameObject* parent, const std::string& name, const std::string& text, float fontSize, Vec2 anchor,
                    Vec2 position, Vec2 size, Color color = Color::White(), bool bold = true);

// Painted sprites, cached per shape and colour.
std::shared_ptr<engine::Sprite> Rounded(int w, int h, float radius, Color fill, float border = 0,
                                        Color borderColor = Color::Clear());
std::shared_ptr<engine::Sprite> Gradient(int w, int h, Color top, Color bottom, float radius = 0);
std::shared_ptr<engine::Sprite> Oval(int w, int h, Color fill, float border = 0, Color borderColor = Color::Clear());
// A round soft light of `size` pixels, `centre` at its middle fading out to the edge.
std::shared_ptr<engine::Sprite> Glow(int size, Color centre);

// The game's palette.
namespace colors {
inline constexpr Color kNight = Color::Rgb(40, 28, 92);
inline constexpr Color kDusk = Color::Rgb(104, 58, 183);
inline constexpr Color kPanel = Color::Rgb(63, 44, 130);
inline constexpr Color kCell = Color::Rgb(92, 70, 168);
inline constexpr Color kCellEdge = Color::Rgb(120, 98, 200);
inline constexpr Color kGold = Color::Rgb(255, 202, 40);
inline constexpr Color kInk = Color::Rgb(52, 30, 110);
inline constexpr Color kSoft = Color::Rgb(214, 204, 255);
}  // namespace colors

}  // namespace ui
