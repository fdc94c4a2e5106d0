#pragma once
// Pieces the menu screens share: the background, the game's logo drawn from dice, and the styled buttons of the
// loading and home screens. A button's listener is registered under its handler's name
// ("HomeScene.OnPlay"), so the driver can press it.
#include <functional>
#include <string>

#include "app/art/UiKit.h"
#include "engine/ui/Button.h"

namespace menu {

// The menu screens' background over `canvas`: the night gradient and a soft violet light of
// `lightSize` centred at height `lightY`, `lightAlpha` strong.
void Backdrop(engine::GameObject* canvas, float lightY, float lightSize, float lightAlpha);

// Three tilted dice behind the title "PIPMERGE" and a tagline, centred at `at`.
engine::GameObject* Logo(engine::GameObject* parent, ui::Vec2 at, float scale = 1);

// A rounded button face of two colours (top to bottom) with a dark drop edge and a label.
struct ButtonStyle {
  ui::Color top, bottom, edge;
  float radius;
  float fontSize;
};
inline constexpr ButtonStyle kPlayStyle{ui::Color::Rgb(124, 232, 92), ui::Color::Rgb(38, 168, 66),
                                        ui::Color::Rgb(20, 104, 44), 70, 112};
inline constexpr ButtonStyle kRoundStyle{ui::Color::Rgb(150, 118, 240), ui::Color::Rgb(98, 66, 200),
                                         ui::Color::Rgb(52, 30, 120), 60, 72};
// CONTINUE: the play button's face, its longer word a size smaller so it keeps clear of the edges.
inline constexpr ButtonStyle kContinueStyle{kPlayStyle.top, kPlayStyle.bottom, kPlayStyle.edge, kPlayStyle.radius, 92};
// The smaller new-game button beside CONTINUE.
inline constexpr ButtonStyle kNewGameStyle{ui::Color::Rgb(150, 118, 240), ui::Color::Rgb(98, 66, 200),
                                           ui::Color::Rgb(52, 30, 120), 50, 64};
inline constexpr ButtonStyle kPillStyle{ui::Color(0, 0, 0, 0.30f), ui::Color(0, 0, 0, 0.30f),
                                        ui::Color(0, 0, 0, 0.0f), 48, 50};

engine::Button* StyledButton(engine::GameObject* parent, const std::string& name, const std::string& label,
                             const ButtonStyle& style, ui::Vec2 anchor, ui::Vec2 at, ui::Vec2 size,
                             const std::string& handler, std::function<void()> action);

}  // namespace menu
