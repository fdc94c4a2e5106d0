#pragma once

namespace shell {

// The game's rumbles, each a strength and a length, played on the device's rumbler only while the
// player's vibration toggle (the model's `vibrationVolume`) is on.
struct Rumble {
  float strength;  // 0 to 1
  int milliseconds;
};

class Vibration {
 public:
  static constexpr Rumble Merge{0.35f, 60};         // a group merges
  static constexpr Rumble GoldenMerge{1.0f, 450};   // the golden merge's celebration
  static constexpr Rumble ToggledOn{0.5f, 120};     // the toggle turned on: this is what it feels like

  static void Play(const Rumble& rumble);
};

}  // namespace shell
